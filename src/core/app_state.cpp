#include "core/app_state.hpp"

#include <utility>

#include "core/logging.hpp"

namespace lumevrin {
namespace {

constexpr std::string_view kLogTarget = "lumevrin_core::database";

// Closes a connection whose file another program replaced, moved or removed. SQLite's own close
// then neither checkpoints nor removes the log, so the old file's log and index would stay
// beside whatever now has the name, and be replayed onto it at the next start. The log goes
// into the old file first, through the connection's own descriptors (a file moved away is
// whole on its own then); the connection's -wal and -shm then go by identity, not by name.
void close_replaced(AppState& state, sqlite::Connection& db) {
  if (auto checkpoint = db.execute_batch("PRAGMA wal_checkpoint(TRUNCATE);"); !checkpoint) {
    log_warn(kLogTarget, "Checkpoint into the replaced database failed: " + checkpoint.error().display());
  }
  { sqlite::Connection closing = std::move(db); }  // closed here, before its files go
  state.db_companions.remove();
  state.db_companions = {};
  state.db_replaced = true;
  log_warn(kLogTarget, "The database " + state.db_path.string() + " was replaced or removed by another program");
}

}  // namespace

Status database_in_place(AppState& state, sqlite::Connection& db) {
  if (!state.db_replaced && db.file_has_moved()) close_replaced(state, db);
  if (state.db_replaced) return std::unexpected(sqlite::database_replaced(state.db_path.string()));
  return {};
}

Result<DbGuard> lock_db(AppState& state) {
  auto db = state.db.lock();
  if (!db) return std::unexpected(AppError::other(kDbLockPoisoned));
  if (auto in_place = database_in_place(state, **db); !in_place) return std::unexpected(in_place.error());
  return DbGuard(state, std::move(*db));
}

DbGuard::~DbGuard() {
  if (state_) (void)database_in_place(*state_, *guard_);
}

void close_if_replaced(AppState& state) {
  if (auto db = state.db.try_lock()) (void)database_in_place(state, **db);
}

void shut_down(AppState& state) {
  if (state.reminder.joinable()) {
    state.reminder.request_stop();
    state.reminder.join();
  }
  // A poisoned lock leaves the connection to the process's end: SQLite takes the log up again
  // at the next open. A replaced file's connection is closed by the check.
  if (auto db = state.db.lock(); db && database_in_place(state, **db) && (*db)->is_open()) {
    // TRUNCATE waits for no reader (there is none left) and leaves the log empty even should the
    // close not remove it.
    if (auto checkpoint = (*db)->execute_batch("PRAGMA wal_checkpoint(TRUNCATE);"); !checkpoint) {
      log_warn("lumevrin_core::shutdown", "Checkpoint at exit failed: " + checkpoint.error().display());
    }
    sqlite::Connection closing = std::move(**db);
  }
  // Only once the connection is closed: closing the lock's descriptor first would drop SQLite's
  // own locks on the file while it still writes.
  state.db_lock = files::DatabaseLock();
}

}  // namespace lumevrin
