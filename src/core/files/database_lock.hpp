#pragma once

#include <filesystem>

#include "core/app_error.hpp"
#include "core/files/regular_file.hpp"

namespace lumevrin::files {

// One program per database file. Two programs on one file, whoever runs them and by whatever
// name (a symbolic or hard link, a path through /proc), write past each other: one keeps a
// write-ahead log the other never reads, and their backups share files. The lock is an
// advisory lock on the database file itself, so it belongs to the file and not to one of its
// names. It is released when dropped, and by the system when the program ends in any way.
//
// The descriptor stays open for as long as SQLite has the file open: closing any descriptor of
// a file drops the process's POSIX locks on it, SQLite's included, so the holder must close its
// connection first.
class DatabaseLock {
 public:
  DatabaseLock() = default;

  // Locks the existing file at `db_path`. Refused with "the database … is already in use by
  // another Lumevrin program" when a program holds it; Io when the file cannot be opened.
  static Result<DatabaseLock> take(const std::filesystem::path& db_path);

 private:
  explicit DatabaseLock(FileDescriptor file) : file_(std::move(file)) {}
  FileDescriptor file_;
};

}  // namespace lumevrin::files
