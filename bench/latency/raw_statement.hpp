#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumevrin::bench {

// The SQLite C API with nothing on top: what the floor of a command costs.
class RawStatement {
 public:
  RawStatement(sqlite3* db, std::string_view sql);
  RawStatement(const RawStatement&) = delete;
  RawStatement& operator=(const RawStatement&) = delete;
  ~RawStatement() { sqlite3_finalize(statement_); }

  void bind(int index, std::string_view text);
  void bind(int index, const std::optional<std::string>& text);
  void bind(int index, std::int64_t value);
  void bind(int index, std::optional<std::int64_t> value);
  // True while there is a row.
  bool step();
  void reset() { sqlite3_reset(statement_); }
  // Reads every column of the current row as its storage class asks and answers how many bytes
  // that was: the row is read, nothing is copied.
  std::size_t read_row() const;
  std::string text(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// Runs a statement without rows (BEGIN, COMMIT) as the program's batch runner does.
void run_batch(sqlite3* db, const char* sql);

}  // namespace lumevrin::bench
