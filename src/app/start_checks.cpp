#include "app/start_checks.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "app/start_failures.hpp"
#include "core/database/settled_copy.hpp"
#include "core/db_config.hpp"
#include "core/files/database_files.hpp"
#include "core/files/regular_file.hpp"
#include "core/sqlite/connection.hpp"
#include "core/sqlite/file_uri.hpp"

namespace lumevrin::start_checks {
namespace {

namespace fs = std::filesystem;

// The copy a journal is rolled back on before the database's own journal is trusted.
constexpr const char* kCheckCopyPrefix = ".lumevrin-start-check";
constexpr const char* kCheckCopySuffix = ".partial";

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
Status writable_folder(const fs::path& db_path) {
  const fs::path folder = db_path.parent_path();
  if (auto reason = why_read_only(folder, W_OK | X_OK)) {
    return std::unexpected(start_failures::folder_read_only(folder, *reason));
  }
  return {};
}

// What SQLite's integrity check finds wrong with the database it opens by `name` (a path or a
// URI), read only. Nothing when it finds the database whole, or cannot read it for another reason
// (another program's lock, a journal to roll back), which the open then reports in its words.
std::optional<std::string> damage_found(const std::string& name) {
  auto db = sqlite::Connection::open_read_only(name);
  if (!db) return std::nullopt;
  auto check = db->prepare("PRAGMA integrity_check(1)");
  const auto unread = [&](const AppError& error) -> std::optional<std::string> {
    const auto failure = db->last_failure();
    if (failure == sqlite::Failure::damaged || failure == sqlite::Failure::not_a_database) return error.inner();
    return std::nullopt;
  };
  if (!check) return unread(check.error());
  auto row = check->step();
  if (!row) return unread(row.error());
  const std::string answer = *row ? std::string(check->bytes_of_text(0)) : "";
  if (answer == "ok") return std::nullopt;
  return answer;
}

}  // namespace

Status writable_database(const fs::path& db_path) {
  if (auto folder = writable_folder(db_path); !folder) return folder;
  if (auto reason = why_read_only(db_path, W_OK)) {
    return std::unexpected(start_failures::database_read_only(db_path, *reason));
  }
  return {};
}

// SQLite's "file is not a database" says neither which file nor what to do.
Status database_content(const fs::path& db_path) {
  std::ifstream file(db_path, std::ios::binary);
  char head[kSqliteHeader.size()];
  file.read(head, static_cast<std::streamsize>(kSqliteHeader.size()));
  const std::string_view read(head, static_cast<std::size_t>(file.gcount()));
  // A file that cannot be read is left to the open, which names its own reason.
  if (read.empty() || read == kSqliteHeader) return {};
  return std::unexpected(start_failures::not_a_database(db_path));
}

// A drive not mounted or a folder renamed must not get an empty database in its place: new work
// would go to a file the user does not expect, and the data would seem lost.
Status database_file(const fs::path& config_dir, const fs::path& db_path) {
  std::error_code error;
  if (fs::exists(db_path, error)) {
    // A folder in the file's place (made by hand, or a path typed for the folder): SQLite would
    // only say it is "unable to open database file".
    if (!fs::is_directory(db_path, error)) return {};
    return std::unexpected(start_failures::database_is_a_folder(db_path));
  }
  if (db_path != config_dir / kDefaultDbFileName) {
    return std::unexpected(start_failures::recorded_database_missing(db_path, config_dir));
  }
  // A link whose file is gone (the user put the database on a drive and linked it here): the
  // file is not made at the link's far end, nor the link replaced.
  if (fs::is_symlink(db_path, error)) {
    return std::unexpected(start_failures::database_link_missing(db_path, fs::read_symlink(db_path, error)));
  }
  if (auto writable = writable_folder(db_path); !writable) return writable;
  auto made = files::create_empty_file(db_path);
  // One made meanwhile by a program starting at the same moment is as good.
  if (!made && !fs::exists(db_path, error)) {
    return std::unexpected(AppError::io(db_path.string() + ": " + made.error().inner()));
  }
  return {};
}

// Nothing in a write-ahead log names its database, and SQLite replays the log beside a file onto
// whatever file bears the database's name. A backup copied over a crashed database, as the start's
// own advice once said, with the old log still beside it, got that log's pages: a tree whose
// pages point into another file's, a few records left and the rest unreadable. Neither the
// log's header (its salts and checksums chain only its own frames) nor the file's change counter
// (which SQLite leaves alone in WAL mode) tells them apart, and a file's times can be set by a
// copy. What does: replayed onto another file, the log's pages do not hold together with the
// file's, as SQLite's integrity check (trees, free pages, indexes against their tables) finds.
// So the log is replayed first on a read-only connection, which rebuilds only the log's index
// (-shm) and never writes the file nor removes the log (a read-only connection does not
// checkpoint), and the result is checked; the database's own log after a crash passes. When it
// does not pass, the file read alone (immutable: no log is looked at) tells which is at fault.
// A log that replays whole onto the file is taken: it holds only pages that fit it, as when the
// copy put in place has the pages the log was written on. Only a log with something in it is
// looked at, as SQLite ignores an empty one; there is one only after a crash, as closing the
// database removes it, so the check's reading of every page is paid only then.
Status database_log(const fs::path& db_path) {
  const fs::path file = files::file_sqlite_opens(db_path);
  if (!database::holds_anything(files::write_ahead_log(file))) return {};
  const auto mixed = damage_found(file.string());
  if (!mixed) return {};
  if (damage_found(sqlite::file_uri(file.string()) + "?immutable=1")) {
    return std::unexpected(start_failures::database_damaged(db_path, *mixed));
  }
  return std::unexpected(start_failures::log_of_another_database(db_path));
}

// SQLite rolls back a journal it finds beside the database before it reads anything, whatever
// program left it, and deletes it: the program itself writes none in WAL mode, so one beside its
// database is most likely another program's, and its pages rolled into the database would damage
// it as a foreign log would. It is rolled back first on a copy made beside the database (a read
// cannot roll back), and the copy checked as the log is; the database's own journal, of a write
// stopped by a crash, gives a whole database. One of a write to several databases at once is
// refused outright: after rolling it back SQLite deletes the file it names, whatever that is.
Status database_journal(const fs::path& db_path) {
  const fs::path file = files::file_sqlite_opens(db_path);
  const fs::path journal = files::database_files(file)[3];
  if (!database::holds_anything(journal)) return {};
  if (files::names_super_journal(journal)) {
    return std::unexpected(start_failures::journal_of_several_databases(db_path));
  }
  auto opened = files::open_regular_file(file, files::kMaxCopiedFileBytes);
  if (!opened) return {};
  // A copy that cannot be made (a full disk) leaves the journal to SQLite, as before.
  auto copy = database::settled_copy(*opened, file, file.parent_path(), kCheckCopyPrefix, kCheckCopySuffix);
  if (!copy) return {};
  const auto rolled_back = damage_found(copy->path().string());
  if (!rolled_back) return {};
  if (damage_found(sqlite::file_uri(file.string()) + "?immutable=1")) {
    return std::unexpected(start_failures::database_damaged(db_path, *rolled_back));
  }
  return std::unexpected(start_failures::journal_of_another_database(db_path));
}

void remove_leftovers(const fs::path& folder) {
  files::remove_leftover_database_files(folder, kCheckCopyPrefix, kCheckCopySuffix);
}

}  // namespace lumevrin::start_checks
