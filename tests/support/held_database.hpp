#pragma once

#include <sys/types.h>

#include <filesystem>

namespace lumevrin::testing {

// Another program holding a database's write lock, as the sqlite3 shell does inside
// "BEGIN EXCLUSIVE", until dropped. A process of its own: SQLite's locks are the process's, and
// any file of this one that the program under test closes would drop them.
class DatabaseHeldElsewhere {
 public:
  explicit DatabaseHeldElsewhere(const std::filesystem::path& db_path);
  DatabaseHeldElsewhere(const DatabaseHeldElsewhere&) = delete;
  DatabaseHeldElsewhere& operator=(const DatabaseHeldElsewhere&) = delete;
  ~DatabaseHeldElsewhere();

  // Whether the other process took the lock.
  bool holding() const { return holding_; }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool holding_ = false;
};

}  // namespace lumevrin::testing
