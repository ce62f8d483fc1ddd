#pragma once

#include <filesystem>

#include "core/app_error.hpp"

// What the start asks of the file system before SQLite opens anything: SQLite's own answers
// name no file, and some come only after it has made files beside the database.
namespace lumevrin::start_checks {

// The database file is there, or is made when it is the default one. A recorded location that
// is gone is never replaced by an empty database.
Status database_file(const std::filesystem::path& config_dir, const std::filesystem::path& db_path);
// The database and its folder can be written.
Status writable_database(const std::filesystem::path& db_path);
// The file is empty (a new database) or begins with SQLite's header.
Status database_content(const std::filesystem::path& db_path);
// A write-ahead log beside the database replays into a whole database: it is that database's
// log, not one left beside a file put in the database's place. Never writes the database nor
// removes the log.
Status database_log(const std::filesystem::path& db_path);
// A rollback journal beside the database rolls back into a whole database, and names no file for
// SQLite to delete. Never changes the database nor removes the journal.
Status database_journal(const std::filesystem::path& db_path);
// Removes from `folder` what a journal's check cut short by a crash left; called once the
// database's lock is held.
void remove_leftovers(const std::filesystem::path& folder);

}  // namespace lumevrin::start_checks
