#include "app/setup.hpp"

#include "core/app_state.hpp"
#include "core/database/open_database.hpp"
#include "core/db_config.hpp"
#include "core/file_io.hpp"
#include "data/backups.hpp"
#include "data/legacy_backups.hpp"
#include "services/reminder/reminder.hpp"
#include "services/updater/update_check.hpp"

namespace lumevrin {

Status setup_state(AppHandle& app) {
  auto config_dir = app.config_dir();
  if (!config_dir) return std::unexpected(config_dir.error());
  if (auto made = create_dir_all(*config_dir); !made) return made;
  const auto db_path = choose_database_path(*config_dir);
  auto connection = database::open_database(db_path.string());
  if (!connection) return std::unexpected(connection.error());
  app.manage(std::make_unique<AppState>(db_path, *config_dir, std::move(*connection)));
  return {};
}

Status setup_app(AppHandle& app, std::chrono::seconds reminder_interval, const StartProfile& profile) {
  if (auto stored = setup_state(app); !stored) return stored;
  (void)apply_start_profile(*app.state(), profile);
  // The data is open and usable: a backup that cannot be taken must not stop the start.
  (void)data::migrate_legacy_backups(app, *app.state());
  (void)data::run_backup(*app.state());
  services::spawn_reminder_thread(app, app.state()->db_path, reminder_interval);
  app.spawn_task([&app] { updater::startup_update_check(app); });
  return {};
}

}  // namespace lumevrin
