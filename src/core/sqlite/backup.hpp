#pragma once

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"

struct sqlite3_backup;

namespace lumevrin::sqlite {

// SQLite's online backup of one connection's main database into another's: every page of the
// source replaces the destination's, in one write transaction of the destination. The handle is
// finished when the backup is dropped, whether or not it ran.
class Backup {
 public:
  static Result<Backup> begin(Connection& destination, Connection& source);
  Backup(Backup&& other) noexcept;
  Backup(const Backup&) = delete;
  Backup& operator=(const Backup&) = delete;
  Backup& operator=(Backup&&) = delete;
  ~Backup();

  // Copies every page in one step and finishes: a failure part-way rolls the destination back.
  Status copy_all();

 private:
  Backup(sqlite3* destination, sqlite3_backup* backup) : destination_(destination), backup_(backup) {}
  sqlite3* destination_;
  sqlite3_backup* backup_;
};

}  // namespace lumevrin::sqlite
