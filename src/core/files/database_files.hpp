#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include "core/app_error.hpp"
#include "core/files/regular_file.hpp"

namespace lumevrin::files {

// The names SQLite gives the files of one database: the file itself and its companions.
inline constexpr const char* kDatabaseFileSuffixes[] = {"", "-wal", "-shm", "-journal"};

// The database file at `db_path` and its -wal, -shm and -journal companions, in that order,
// whether or not they exist.
std::array<std::filesystem::path, std::size(kDatabaseFileSuffixes)> database_files(
    const std::filesystem::path& db_path);

// The file SQLite opens for the database at `db_path`: links followed, as SQLite follows them, so
// its -wal, -shm and -journal files are beside this one.
std::filesystem::path file_sqlite_opens(const std::filesystem::path& db_path);

// The write-ahead log SQLite keeps beside the database file at `db_path`.
inline std::filesystem::path write_ahead_log(const std::filesystem::path& db_path) { return db_path.native() + "-wal"; }

// Whether the rollback journal at `journal` is that of a write to several databases at once: it
// ends with the name of its super-journal, a file SQLite deletes when it rolls the journal back
// and finds no other journal naming it. No journal of the program's is such a one. A journal
// that cannot be read is not.
bool names_super_journal(const std::filesystem::path& journal);

// Removes the database file at `db_path` and its companions; those that are not there are no
// error.
void remove_database_files(const std::filesystem::path& db_path);

// Whether `candidate` names the database file at `db_path` or one of its -wal, -shm or -journal
// companions, whether or not they exist: as the same file (links and hard links followed), or
// as the same place once both paths are made absolute and their links resolved. Writing over
// any of them would destroy the database in use.
bool names_database_file(const std::filesystem::path& db_path, const std::filesystem::path& candidate);

// Marks a file the program is writing, made by create_unique_file, as in use for as long as
// `file` stays open, so remove_leftover_database_files leaves it alone. Errors are Io.
Status hold_as_in_use(const FileDescriptor& file);

// Removes from `folder` the database files that create_unique_file named with `prefix` and
// `suffix` (and their companions) and that no program holds as in use: what a copy cut short
// by a crash left behind. Regular files only: a link or a folder of such a name stays.
void remove_leftover_database_files(const std::filesystem::path& folder, std::string_view prefix,
                                    std::string_view suffix);

}  // namespace lumevrin::files
