#include "app/setup.hpp"

#include "app/start_checks.hpp"
#include "app/start_failures.hpp"
#include "commands/database_move.hpp"
#include "core/app_state.hpp"
#include "core/database/open_database.hpp"
#include "core/db_config.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/database_lock.hpp"
#include "data/backups.hpp"
#include "data/legacy_backups.hpp"
#include "data/restore.hpp"
#include "services/reminder/reminder.hpp"
#include "services/updater/update_check.hpp"

namespace lumevrin {

Status setup_state(AppHandle& app) {
  auto config_dir = app.config_dir();
  if (!config_dir) return std::unexpected(config_dir.error());
  if (auto made = files::create_dir_all(*config_dir); !made) return made;
  const auto chosen = choose_database_path(*config_dir);
  if (!chosen) return std::unexpected(chosen.error());
  const auto& db_path = *chosen;
  if (auto present = start_checks::database_file(*config_dir, db_path); !present) return present;
  if (auto writable = start_checks::writable_database(db_path); !writable) return writable;
  // Before the open: a second program must not even migrate a file the first one writes.
  auto lock = files::DatabaseLock::take(db_path);
  if (!lock) return std::unexpected(lock.error());
  // What an interrupted move, restore or backup left behind, now that no other program can be using it.
  commands::remove_interrupted_move(*config_dir, db_path);
  data::remove_restore_leftovers(db_path.parent_path());
  data::remove_backup_leftovers(db_path);
  start_checks::remove_leftovers(db_path.parent_path());
  if (auto content = start_checks::database_content(db_path); !content) return content;
  if (auto journal = start_checks::database_journal(db_path); !journal) return journal;
  if (auto log = start_checks::database_log(db_path); !log) return log;
  auto connection = database::open_database(db_path.string());
  if (!connection) return std::unexpected(start_failures::database_not_opened(db_path, connection.error()));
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
  services::spawn_reminder_thread(app, reminder_interval);
  app.spawn_task([&app] { updater::startup_update_check(app); });
  return {};
}

}  // namespace lumevrin
