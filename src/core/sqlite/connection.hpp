#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/app_error.hpp"
#include "core/sqlite/statement.hpp"

struct sqlite3;

namespace lumevrin::sqlite {

// Whether opening a missing file makes a new database there.
enum class IfMissing { create, fail };

// The per-connection switches the program sets (SQLite's sqlite3_db_config).
enum class Switch {
  trusted_schema,  // what a file's schema defines may call functions with side effects
  defensive,       // nothing may write the file's schema or pages behind SQLite's back
};

// What SQLite's failure was, for a caller that words its own message rather than SQLite's.
enum class Failure {
  not_a_database,  // the file has no database's header
  damaged,         // pages or schema SQLite cannot read
  locked,          // another connection, in this process or another, holds a lock it needs
  other,
};

// The refusal of every use of a database whose file another program replaced, moved away or
// removed while the program had it open: what it would save goes to a file no longer at `path`.
AppError database_replaced(std::string_view path);

// One SQLite connection. Every connection of the program is opened the same way: read-write,
// created when missing (unless asked not to), URI names, no per-connection mutex (callers
// serialise), extended result codes and a 5 s busy timeout. Each refuses to commit a write once
// its file is no longer the one at its path (see file_has_moved), with database_replaced.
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
  // Whether a transaction is open (SQLite is out of its autocommit mode).
  bool in_transaction() const;
  // The kind of failure of the connection's last call, asked right after a call that failed:
  // the next call replaces it.
  Failure last_failure() const;
  // Whether the file at the path the connection opened is no longer the file it has open:
  // another program renamed another file over it, moved it away or removed it. SQLite keeps
  // writing to the file it has open, and in write-ahead-log mode it would leave that file's log
  // beside whatever now has the name. False for a closed connection.
  bool file_has_moved() const;
  bool is_open() const { return db_ != nullptr; }
  // The database file's full name as SQLite opened it (links resolved); empty once closed.
  std::string file_name() const;
  // Turns a switch on or off; fails when SQLite refuses it or reports it otherwise after.
  Status set(Switch which, bool on);

 private:
  friend class Backup;
  // Tests and benchmarks reach the raw handle (to trace statements, add a function, run a
  // floor's plain SQL) through a peer of their own; the program speaks to SQLite only here.
  friend struct ConnectionPeer;
  explicit Connection(sqlite3* db) : db_(db) {}
  static Result<Connection> open_with(std::string_view path, int access_flags);
  sqlite3* db_;
};

}  // namespace lumevrin::sqlite
