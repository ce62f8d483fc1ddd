#include "app/setup.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string_view>

#include "commands/database_move.hpp"

#include "core/app_state.hpp"
#include "core/database/open_database.hpp"
#include "core/db_config.hpp"
#include "core/file_io.hpp"
#include "core/files/database_lock.hpp"
#include "core/files/regular_file.hpp"
#include "data/backups.hpp"
#include "data/legacy_backups.hpp"
#include "data/restore.hpp"
#include "services/reminder/reminder.hpp"
#include "services/updater/update_check.hpp"

namespace lumevrin {

namespace {

namespace fs = std::filesystem;

// SQLite's own test of a database file: empty (a new database), or beginning with this header.
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

// Whether `path` cannot be written by this program, and the system's reason. Asked before
// SQLite opens anything: SQLite opens a file it cannot write for reading, makes its -wal and
// -shm beside it, and only fails at the first write, leaving them behind. As root only a
// read-only mount or an immutable file says no, and then SQLite could not write either.
std::optional<std::string> why_read_only(const fs::path& path, int mode) {
  if (::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) return std::nullopt;
  const int error = errno;
  if (error != EACCES && error != EPERM && error != EROFS) return std::nullopt;
  return os_error_text(error);
}

// The folder holds the database's journal, its backups and its attachments: it is checked
// before the file, and before a first start makes the file there.
Status require_writable_folder(const fs::path& db_path) {
  const fs::path folder = db_path.parent_path();
  if (auto reason = why_read_only(folder, W_OK | X_OK)) {
    return std::unexpected(AppError::other(
        "The folder " + folder.string() + " that holds the database is read-only (" + *reason +
        "). Lumevrin writes the database's journal, its backups and its attachments there: make the folder "
        "writable, then start Lumevrin again."));
  }
  return {};
}

Status require_writable_database(const fs::path& db_path) {
  if (auto folder = require_writable_folder(db_path); !folder) return folder;
  if (auto reason = why_read_only(db_path, W_OK)) {
    return std::unexpected(AppError::other("The database " + db_path.string() + " is read-only (" + *reason +
                                           "). Lumevrin saves every change in it: make the file writable, then "
                                           "start Lumevrin again."));
  }
  return {};
}

AppError not_a_database(const fs::path& db_path) {
  return AppError::other("The file " + db_path.string() +
                         " is not a database. Put the Lumevrin database back in its place, or copy there one of "
                         "the backups of the folder " +
                         (db_path.parent_path() / "backups").string() + ", then start Lumevrin again.");
}

// SQLite's "file is not a database" says neither which file nor what to do.
Status require_database_content(const fs::path& db_path) {
  std::ifstream file(db_path, std::ios::binary);
  char head[kSqliteHeader.size()];
  file.read(head, static_cast<std::streamsize>(kSqliteHeader.size()));
  const std::string_view read(head, static_cast<std::size_t>(file.gcount()));
  // A file that cannot be read is left to the open, which names its own reason.
  if (read.empty() || read == kSqliteHeader) return {};
  return std::unexpected(not_a_database(db_path));
}

// A file with SQLite's header whose content SQLite refuses (a header and nothing after it, pages
// overwritten or cut): SQLite's words, but with the file named and the way out, as for a file
// without the header.
AppError named_open_failure(const fs::path& db_path, AppError error) {
  if (error.kind() != AppError::Kind::Sqlite) return error;
  const std::string& text = error.inner();
  if (text == "file is not a database") return not_a_database(db_path);
  if (text.starts_with("database disk image is malformed") || text.starts_with("malformed database schema")) {
    return AppError::other("The database " + db_path.string() + " is damaged (" + text +
                           "). Put a whole copy of it in its place, or copy there one of the backups of the folder " +
                           (db_path.parent_path() / "backups").string() + ", then start Lumevrin again.");
  }
  return error;
}

// The default database is made at the first start. A recorded location that is gone (a drive
// not mounted, a folder renamed) is never replaced by an empty database: new work would go to
// a file the user does not expect, and the data would seem lost.
Status require_database_file(const fs::path& config_dir, const fs::path& db_path) {
  std::error_code error;
  if (fs::exists(db_path, error)) {
    // A folder in the file's place (made by hand, or a path typed for the folder): SQLite would
    // only say it is "unable to open database file".
    if (!fs::is_directory(db_path, error)) return {};
    return std::unexpected(AppError::other(
        "The database " + db_path.string() +
        " is a folder, not a file. Move or rename that folder, put the Lumevrin database in its place if you have "
        "it, then start Lumevrin again."));
  }
  if (db_path != config_dir / kDefaultDbFileName) {
    return std::unexpected(AppError::other(
        "The database " + db_path.string() +
        " was not found. If it is on a drive or in a folder that is not there now, connect it and start "
        "Lumevrin again. To use the default database instead, remove the file " +
        (config_dir / kDbConfigFileName).string() + "."));
  }
  // A link whose file is gone (the user put the database on a drive and linked it here): the
  // file is not made at the link's far end, nor the link replaced.
  if (fs::is_symlink(db_path, error)) {
    return std::unexpected(AppError::other(
        "The database " + db_path.string() + " is a link to " + fs::read_symlink(db_path, error).string() +
        ", which was not found. If it is on a drive or in a folder that is not there now, connect it and start "
        "Lumevrin again."));
  }
  if (auto writable = require_writable_folder(db_path); !writable) return writable;
  auto made = files::create_empty_file(db_path);
  // One made meanwhile by a program starting at the same moment is as good.
  if (!made && !fs::exists(db_path, error)) {
    return std::unexpected(AppError::io(db_path.string() + ": " + made.error().inner()));
  }
  return {};
}

}  // namespace

Status setup_state(AppHandle& app) {
  auto config_dir = app.config_dir();
  if (!config_dir) return std::unexpected(config_dir.error());
  if (auto made = create_dir_all(*config_dir); !made) return made;
  const auto chosen = choose_database_path(*config_dir);
  if (!chosen) return std::unexpected(chosen.error());
  const auto& db_path = *chosen;
  if (auto present = require_database_file(*config_dir, db_path); !present) return present;
  if (auto writable = require_writable_database(db_path); !writable) return writable;
  // Before the open: a second program must not even migrate a file the first one writes.
  auto lock = files::DatabaseLock::take(db_path);
  if (!lock) return std::unexpected(lock.error());
  // What an interrupted move, restore or backup left behind, now that no other program can be using it.
  commands::remove_interrupted_move(*config_dir, db_path);
  data::remove_restore_leftovers(db_path.parent_path());
  data::remove_backup_leftovers(db_path);
  if (auto content = require_database_content(db_path); !content) return content;
  auto connection = database::open_database(db_path.string());
  if (!connection) return std::unexpected(named_open_failure(db_path, connection.error()));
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
