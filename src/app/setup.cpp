#include "app/setup.hpp"

#include "core/app_state.hpp"
#include "core/database/open_database.hpp"
#include "core/db_config.hpp"
#include "core/file_io.hpp"
#include "core/files/database_lock.hpp"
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
  // Before the open: a second program must not even migrate a file the first one writes.
  auto lock = files::DatabaseLock::take(db_path);
  if (!lock && lock.error().kind() != AppError::Kind::Io) return std::unexpected(lock.error());
  auto connection = database::open_database(db_path.string());
  if (!connection) return std::unexpected(connection.error());
  // A lock file that cannot be made where the database can be opened.
  if (!lock) return std::unexpected(lock.error());
  auto state = std::make_unique<AppState>(db_path, *config_dir, std::move(*connection));
  state->db_lock = std::move(*lock);
  app.manage(std::move(state));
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
