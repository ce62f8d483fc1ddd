#include "core/sqlite/backup.hpp"

#include <sqlite3.h>

#include <utility>

#include "core/sqlite/last_error.hpp"

namespace lumevrin::sqlite {

Result<Backup> Backup::begin(Connection& destination, Connection& source) {
  sqlite3_backup* backup = sqlite3_backup_init(destination.db_, "main", source.db_, "main");
  if (!backup) return std::unexpected(last_error(destination.db_, sqlite3_errcode(destination.db_)));
  return Backup(destination.db_, backup);
}

Backup::Backup(Backup&& other) noexcept
    : destination_(other.destination_), backup_(std::exchange(other.backup_, nullptr)) {}

Backup::~Backup() {
  if (backup_) sqlite3_backup_finish(backup_);
}

Status Backup::copy_all() {
  if (!backup_) return std::unexpected(AppError::sqlite("the backup has already run"));
  const int stepped = sqlite3_backup_step(backup_, -1);
  const int finished = sqlite3_backup_finish(std::exchange(backup_, nullptr));
  if (finished != SQLITE_OK) return std::unexpected(last_error(destination_, finished));
  // The step's result counts too: SQLite documents a busy or locked step as no error to finish,
  // yet nothing was copied.
  if (stepped != SQLITE_DONE) return std::unexpected(AppError::sqlite(sqlite3_errstr(stepped)));
  return {};
}

}  // namespace lumevrin::sqlite
