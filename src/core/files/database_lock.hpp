#pragma once

#include <filesystem>

#include "core/app_error.hpp"
#include "core/files/regular_file.hpp"

namespace lumevrin::files {

// The file beside a database that says a program has it open: "<database>.lock", beside the
// file that links to the database lead to.
std::filesystem::path database_lock_path(const std::filesystem::path& db_path);

// One program per database file. Two programs on one file, whoever runs them and by whatever
// path, write past each other: one moves the database while the other keeps writing to the old
// file, and their backups share files. The lock is an advisory lock on the lock file (the file
// itself is left in place: removing it would let a third program lock a new file under the same
// name while the second still holds the old one). It is released when dropped, and by the
// system when the program ends in any way.
class DatabaseLock {
 public:
  DatabaseLock() = default;

  // Refused with "the database … is already in use by another Lumevrin program" when a program
  // holds it; Io when the lock file cannot be made.
  static Result<DatabaseLock> take(const std::filesystem::path& db_path);

 private:
  explicit DatabaseLock(FileDescriptor file) : file_(std::move(file)) {}
  FileDescriptor file_;
};

}  // namespace lumevrin::files
