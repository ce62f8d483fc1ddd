#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "core/files/protected_files.hpp"

namespace lumevrin::files {

// The -wal and -shm files that SQLite keeps open beside a database in write-ahead-log mode, as
// they were when noted. Once another program has renamed another file over the database, or
// moved it away, SQLite leaves them behind at close, and the log would be replayed onto
// whatever file then has the database's name; their names may also have come to reach that
// file's own log by then. Only the files noted go.
class DatabaseCompanions {
 public:
  DatabaseCompanions() = default;
  // Those beside the database file at `db_path` now; a missing one is left out.
  static DatabaseCompanions note(const std::filesystem::path& db_path);
  // Removes each one still at its name; a file that has taken one of the names stays.
  void remove() const;

 private:
  std::vector<std::pair<std::filesystem::path, FileIdentity>> files_;
};

}  // namespace lumevrin::files
