#pragma once

#include <filesystem>
#include <memory>
#include <thread>

#include "core/files/database_companions.hpp"
#include "core/files/database_lock.hpp"
#include "core/poison_lock.hpp"
#include "core/sqlite/connection.hpp"
#include "core/update_state.hpp"

namespace lumevrin {

// The one state object of the running program, created by the setup step. Only the values
// behind the locks change after that, and `db_path`, which a move of the database switches
// together with the connection while it holds `db`; every command that reads `db_path` runs on
// the main thread, as that move does. `db_companions` and `db_replaced` too change only while
// `db` is held. No code path holds two of the locks at once.
struct AppState {
  AppState(std::filesystem::path db_path_in, std::filesystem::path config_dir_in, sqlite::Connection connection)
      : db_path(std::move(db_path_in)),
        config_dir(std::move(config_dir_in)),
        db_companions(files::DatabaseCompanions::note(connection.file_name())),
        db(std::move(connection)) {}

  std::filesystem::path db_path;
  const std::filesystem::path config_dir;
  // Held for the file at `db_path` and switched with it; declared before `db`, so the
  // connection is closed before another program may open the file.
  files::DatabaseLock db_lock;
  // The connection's -wal and -shm, noted when it was opened; read and switched under `db`.
  files::DatabaseCompanions db_companions;
  PoisonLock<sqlite::Connection> db;
  // Set under `db` once the file at `db_path` is no longer the file the connection has open
  // (another program replaced, moved or removed it); the connection is closed then.
  bool db_replaced = false;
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

// The connection, held under the `db` lock. Released, it closes the connection if the file at
// `db_path` is then no longer the connection's file: a write it refused leaves no log of the old
// file beside the new one, even should the program then be killed.
class DbGuard {
 public:
  DbGuard(AppState& state, PoisonLock<sqlite::Connection>::Guard guard) : state_(&state), guard_(std::move(guard)) {}
  DbGuard(DbGuard&& other) noexcept : state_(std::exchange(other.state_, nullptr)), guard_(std::move(other.guard_)) {}
  DbGuard(const DbGuard&) = delete;
  DbGuard& operator=(const DbGuard&) = delete;
  DbGuard& operator=(DbGuard&&) = delete;
  ~DbGuard();

  sqlite::Connection& operator*() { return *guard_; }
  sqlite::Connection* operator->() { return &*guard_; }

 private:
  AppState* state_;
  PoisonLock<sqlite::Connection>::Guard guard_;
};

// Every data command starts here; a poisoned lock means an earlier command died half-way, so
// nothing more is read or written through it. A database file that another program replaced,
// moved or removed is refused (sqlite::database_replaced) and its connection closed: what the
// program would write then goes to a file no longer at `db_path`.
Result<DbGuard> lock_db(AppState& state);

// Refuses, as lock_db does, once the file at `db_path` is no longer the connection's file. For
// a command that holds `db` for a long time and writes other than through a commit (a restore's
// page copy), just before it writes; the caller holds `db`.
Status database_in_place(AppState& state, sqlite::Connection& db);

// The watch while no command runs: closes the connection as lock_db would, and does not wait
// for a running command, which finds it out itself.
void close_if_replaced(AppState& state);

}  // namespace lumevrin
