#include "core/app_state.hpp"

#include <utility>

#include "core/logging.hpp"

namespace lumevrin {

void shut_down(AppState& state) {
  if (state.reminder.joinable()) {
    state.reminder.request_stop();
    state.reminder.join();
  }
  // A poisoned lock leaves the connection to the process's end: SQLite takes the log up again
  // at the next open.
  if (auto db = state.db.lock()) {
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
