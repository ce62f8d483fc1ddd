/*
 * Runs single SQLite statements directly on a connection: prepare, bind, step, then read the
 * current row. Failures of prepare, step and batch execution become exceptions carrying SQLite's
 * message. A statement can be reset and stepped again, and it keeps its bindings until they are
 * replaced.
 */
#include "latency/raw_statement.hpp"

#include <stdexcept>

namespace lumevrin::bench {

// SQLite sets the statement to null when preparing fails, so nothing is left to finalize although
// the destructor does not run after a throw.
RawStatement::RawStatement(sqlite3* db, std::string_view sql) : db_(db) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db));
  }
}

void RawStatement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text during this call, so the caller's buffer may be
  // gone by the time of the step.
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void RawStatement::bind(int index, const std::optional<std::string>& text) {
  if (text) {
    bind(index, std::string_view(*text));
  } else {
    sqlite3_bind_null(statement_, index);
  }
}

void RawStatement::bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }

void RawStatement::bind(int index, std::optional<std::int64_t> value) {
  if (value) {
    bind(index, *value);
  } else {
    sqlite3_bind_null(statement_, index);
  }
}

bool RawStatement::step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  throw std::runtime_error(std::string("step: ") + sqlite3_errmsg(db_));
}

std::size_t RawStatement::read_row() const {
  std::size_t bytes = 0;
  const int columns = sqlite3_column_count(statement_);
  for (int column = 0; column < columns; ++column) {
    switch (sqlite3_column_type(statement_, column)) {
      case SQLITE_INTEGER:
        // Adding the lowest bit makes the result depend on the value read: 4 counts as 8 and 7 as
        // 9.
        bytes += static_cast<std::size_t>(sqlite3_column_int64(statement_, column) & 1) + 8;
        break;
      case SQLITE_TEXT:
        // The pointer is fetched first, as a reader of the text must, then its length.
        bytes += sqlite3_column_text(statement_, column) != nullptr;
        bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
        break;
      // Nulls, floating-point values and blobs add nothing to the count.
      default:
        break;
    }
  }
  return bytes;
}

std::string RawStatement::text(int column) const {
  const auto* text = sqlite3_column_text(statement_, column);
  // A null column becomes an empty string, so callers cannot tell the two apart.
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
              : std::string();
}

void run_batch(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "?";
    // SQLite allocated the message, so its own function must free it, after the text has been
    // copied.
    sqlite3_free(message);
    throw std::runtime_error(std::string(sql) + ": " + text);
  }
}

}  // namespace lumevrin::bench
