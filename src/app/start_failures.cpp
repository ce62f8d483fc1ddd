#include "app/start_failures.hpp"

#include <string>

#include "core/db_config.hpp"
#include "core/files/database_files.hpp"
#include "data/backup_names.hpp"

namespace lumevrin::start_failures {
namespace {

namespace fs = std::filesystem;

// The database's path names a file at the start, so it has a folder, and the backups one in it.
std::string backups_of(const fs::path& db_path) { return data::backup_folder(db_path).value().string(); }

// The database file SQLite opens for `db_path` and its -wal, -shm and -journal files, in that order.
auto files_of(const fs::path& db_path) { return files::database_files(files::file_sqlite_opens(db_path)); }

// A file copied over the database while its old write-ahead log is still beside it gets that log
// replayed onto it at the next start, which mixes the two into a damaged database: the advice to
// put a file in the database's place first moves the whole set aside. They are kept, not
// deleted, as the log may hold the last saves. Named as SQLite names them, beside the file a
// link leads to.
std::string move_database_files_aside(const fs::path& db_path) {
  const auto files = files_of(db_path);
  return "First move the files " + files[0].string() + ", " + files[1].string() + " and " + files[2].string() +
         " (those of them that are there) to another folder, and keep them: the log " + files[1].string() +
         " may hold the last saves. ";
}

AppError database_in_use(const fs::path& db_path, std::string_view reason) {
  return AppError::other("The database " + db_path.string() + " is in use by another program (" +
                         std::string(reason) + "). Close that program, then start Lumevrin again.");
}

// The rollback journal beside the database, which SQLite would roll into it, and what it is.
AppError journal_refused(const fs::path& db_path, std::string_view what_it_is) {
  const std::string journal = files_of(db_path)[3].string();
  return AppError::other("The file " + journal + " beside the database " + db_path.string() + " " +
                         std::string(what_it_is) + ". Move " + journal +
                         " to another folder, and keep it, then start Lumevrin again.");
}

}  // namespace

AppError folder_read_only(const fs::path& folder, std::string_view reason) {
  return AppError::other("The folder " + folder.string() + " that holds the database is read-only (" +
                         std::string(reason) +
                         "). Lumevrin writes the database's journal, its backups and its attachments there: make the "
                         "folder writable, then start Lumevrin again.");
}

AppError database_read_only(const fs::path& db_path, std::string_view reason) {
  return AppError::other("The database " + db_path.string() + " is read-only (" + std::string(reason) +
                         "). Lumevrin saves every change in it: make the file writable, then start Lumevrin again.");
}

AppError database_is_a_folder(const fs::path& db_path) {
  return AppError::other("The database " + db_path.string() +
                         " is a folder, not a file. Move or rename that folder, put the Lumevrin database in its place "
                         "if you have it, then start Lumevrin again.");
}

AppError recorded_database_missing(const fs::path& db_path, const fs::path& config_dir) {
  return AppError::other("The database " + db_path.string() +
                         " was not found. If it is on a drive or in a folder that is not there now, connect it and "
                         "start Lumevrin again. To use the default database instead, remove the file " +
                         (config_dir / kDbConfigFileName).string() + ".");
}

AppError database_link_missing(const fs::path& db_path, const fs::path& target) {
  return AppError::other("The database " + db_path.string() + " is a link to " + target.string() +
                         ", which was not found. If it is on a drive or in a folder that is not there now, connect it "
                         "and start Lumevrin again.");
}

AppError not_a_database(const fs::path& db_path) {
  return AppError::other("The file " + db_path.string() + " is not a database. " + move_database_files_aside(db_path) +
                         "Then put the Lumevrin database back in its place, or copy there one of the backups of the "
                         "folder " +
                         backups_of(db_path) + ", and start Lumevrin again.");
}

AppError database_damaged(const fs::path& db_path, std::string_view reason) {
  return AppError::other("The database " + db_path.string() + " is damaged (" + std::string(reason) + "). " +
                         move_database_files_aside(db_path) +
                         "Then put a whole copy of it in its place, or copy there one of the backups of the folder " +
                         backups_of(db_path) + ", and start Lumevrin again.");
}

AppError log_of_another_database(const fs::path& db_path) {
  const auto files = files_of(db_path);
  return AppError::other("The file " + files[1].string() + " beside the database " + db_path.string() +
                         " is not that database's log: Lumevrin would damage the database by replaying it. Move " +
                         files[1].string() + " and " + files[2].string() +
                         " to another folder, and keep them: they may hold the last saves of another copy of the "
                         "database. Then start Lumevrin again.");
}

AppError database_not_opened(const fs::path& db_path, const database::OpenError& error) {
  switch (error.failure) {
    case sqlite::Failure::not_a_database: return not_a_database(db_path);
    case sqlite::Failure::damaged: return database_damaged(db_path, error.inner());
    case sqlite::Failure::locked: return database_in_use(db_path, error.inner());
    case sqlite::Failure::other: break;
  }
  return error;
}

AppError journal_of_another_database(const fs::path& db_path) {
  return journal_refused(db_path, "is not that database's journal: Lumevrin would damage the database by rolling it back");
}

AppError journal_of_several_databases(const fs::path& db_path) {
  return journal_refused(db_path,
                         "is the unfinished journal of another program's write to several databases at once: "
                         "finishing it would delete a file it names");
}

}  // namespace lumevrin::start_failures
