#pragma once

#include <filesystem>
#include <memory>
#include <thread>

#include "core/files/database_lock.hpp"
#include "core/poison_lock.hpp"
#include "core/sqlite/connection.hpp"
#include "core/update_state.hpp"

namespace lumevrin {

// The one state object of the running program, created by the setup step. Only the values
// behind the locks change after that, and `db_path`, which a move of the database switches
// together with the connection while it holds `db`; every command that reads `db_path` runs on
// the main thread, as that move does. No code path holds two of the locks at once.
struct AppState {
  AppState(std::filesystem::path db_path_in, std::filesystem::path config_dir_in, sqlite::Connection connection)
      : db_path(std::move(db_path_in)), config_dir(std::move(config_dir_in)), db(std::move(connection)) {}

  std::filesystem::path db_path;
  const std::filesystem::path config_dir;
  // Held for the file at `db_path` and switched with it; declared before `db`, so the
  // connection is closed before another program may open the file.
  files::DatabaseLock db_lock;
  PoisonLock<sqlite::Connection> db;
  PoisonLock<UpdateStatus> update_status;
  PoisonLock<std::shared_ptr<PendingUpdate>> pending_update;
  // The reminder thread, which reads `db_path` under `db`. Declared last, so that it is stopped
  // and joined before anything it reads goes.
  std::jthread reminder;
};

// The end of a run, before the process ends: stops the reminder thread (which may hold a
// connection of its own), waits for a running command to release `db`, checkpoints the
// write-ahead log into the database file and closes the connection, so that SQLite removes the
// log and the database file alone holds every confirmed change (users copy that one file);
// then releases the file's lock. Data commands fail afterwards; the process is ending.
void shut_down(AppState& state);

using DbGuard = PoisonLock<sqlite::Connection>::Guard;

// Every data command starts here; a poisoned lock means an earlier command died half-way, so
// nothing more is read or written through it.
inline Result<DbGuard> lock_db(AppState& state) {
  auto db = state.db.lock();
  if (!db) return std::unexpected(AppError::other(kDbLockPoisoned));
  return std::move(*db);
}

}  // namespace lumevrin
