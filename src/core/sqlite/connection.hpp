#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/app_error.hpp"
#include "core/sqlite/statement.hpp"

namespace lumevrin::sqlite {

// Whether opening a missing file makes a new database there.
enum class IfMissing { create, fail };

// One SQLite connection. Every connection of the program is opened the same way: read-write,
// created when missing (unless asked not to), URI names, no per-connection mutex (callers
// serialise), extended result codes and a 5 s busy timeout.
class Connection {
 public:
  static Result<Connection> open(std::string_view path, IfMissing if_missing = IfMissing::create);
  // An existing database opened for reading only, otherwise as open() does.
  static Result<Connection> open_read_only(std::string_view path);

  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // Runs the statements of `sql` one after the other, stopping at the first that fails.
  Status execute_batch(const std::string& sql);
  Result<Statement> prepare(std::string_view sql);
  // Prepares and runs a statement that returns no rows; answers the number of changed rows.
  template <class... Args>
  Result<int64_t> execute(std::string_view sql, const Args&... args) {
    auto statement = prepare(sql);
    if (!statement) return std::unexpected(statement.error());
    if (auto bound = statement->bind_all(args...); !bound) return std::unexpected(bound.error());
    if (auto done = statement->run(); !done) return std::unexpected(done.error());
    return changes();
  }
  int64_t changes() const;
  sqlite3* handle() const { return db_; }

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  static Result<Connection> open_with(std::string_view path, int access_flags);
  sqlite3* db_;
};

// The error SQLite reports for the last call on `db`, copied now: a later statement (a
// ROLLBACK, say) would overwrite SQLite's message.
AppError last_error(sqlite3* db, int code);

}  // namespace lumevrin::sqlite
