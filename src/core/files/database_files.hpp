#pragma once

#include <filesystem>

namespace lumevrin::files {

// The names SQLite gives the files of one database: the file itself and its companions.
inline constexpr const char* kDatabaseFileSuffixes[] = {"", "-wal", "-shm", "-journal"};

// Whether `candidate` names the database file at `db_path` or one of its -wal, -shm or -journal
// companions, whether or not they exist: as the same file (links and hard links followed), or
// as the same place once both paths are made absolute and their links resolved. Writing over
// any of them would destroy the database in use.
bool names_database_file(const std::filesystem::path& db_path, const std::filesystem::path& candidate);

}  // namespace lumevrin::files
