/*
 * Owns an SQLite handle, runs SQL on it and turns SQLite's result codes into AppErrors. Both ways
 * of opening meet in open_with, which also installs a commit hook that asks has_moved before a
 * write is kept. A commit the hook refuses comes back as a constraint error with its own extended
 * code, which last_error recognises and words as database_replaced. The details of a failure live
 * in the handle, so they must be read before the next call on it.
 */
#include "core/sqlite/connection.hpp"

#include <sqlite3.h>

#include <utility>

#include "core/sqlite/last_error.hpp"
#include "core/utf8.hpp"

namespace lumevrin::sqlite {

namespace {

// A file control that fails, as when the file system layer does not know the question, counts as
// not moved, so commits go on.
bool has_moved(sqlite3* db) {
  int moved = 0;
  return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

// Checked at every commit of a write, whichever statement or batch commits it: the last moment
// before SQLite would write what a save answers as kept. Non-zero turns the commit into a
// rollback.
int refuse_commit_when_moved(void* db) { return has_moved(static_cast<sqlite3*>(db)) ? 1 : 0; }

}  // namespace

AppError database_replaced(std::string_view path) {
  return AppError::other("The database " + std::string(path) +
                         " was replaced or removed by another program while Lumevrin had it open. Lumevrin has "
                         "closed it and saves nothing more in it: start Lumevrin again.");
}

AppError last_error(sqlite3* db, int code) {
  // Tested before the message is read, because every failed statement comes through here and a
  // commit the hook refused needs the wording about the replaced file.
  if (db && sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_COMMITHOOK) {
    const char* path = sqlite3_db_filename(db, "main");
    return database_replaced(path ? path : "");
  }
  const char* message = db ? sqlite3_errmsg(db) : nullptr;
  if (message && *message) return AppError::sqlite(message);
  // Without a handle, only the code passed in is left to describe the failure.
  const int extended = db ? sqlite3_extended_errcode(db) : code;
  return AppError::sqlite("Error code " + std::to_string(extended) + ": " + sqlite3_errstr(extended));
}

Result<Connection> Connection::open(std::string_view path, IfMissing if_missing) {
  return open_with(path, SQLITE_OPEN_READWRITE | (if_missing == IfMissing::create ? SQLITE_OPEN_CREATE : 0));
}

Result<Connection> Connection::open_read_only(std::string_view path) { return open_with(path, SQLITE_OPEN_READONLY); }

Result<Connection> Connection::open_with(std::string_view path, int access_flags) {
  // SQLite takes the path as a C string, which would end at the first nul byte and name a
  // different file.
  if (auto nul = path.find('\0'); nul != std::string_view::npos) {
    return std::unexpected(
        AppError::sqlite("nul byte found in provided data at position: " + std::to_string(nul)));
  }
  if (!is_valid_utf8(path)) {
    return std::unexpected(AppError::sqlite("Invalid path: " + std::string(path)));
  }
  const std::string owned(path);
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(owned.c_str(), &db, access_flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and that handle holds the
    // message. The error is copied first, then the handle is closed.
    AppError error = last_error(db, code);
    sqlite3_close(db);
    return std::unexpected(std::move(error));
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);
  // The hook is given the raw handle, not the Connection, so it stays valid when the Connection is
  // moved.
  sqlite3_commit_hook(db, refuse_commit_when_moved, db);
  return Connection(db);
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (db_) sqlite3_close_v2(db_);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

Connection::~Connection() {
  // The v2 close lets a Statement outlive its Connection: SQLite keeps the handle until the last
  // statement is finalized.
  if (db_) sqlite3_close_v2(db_);
}

Status Connection::execute_batch(const std::string& sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  if (code == SQLITE_OK) return {};
  // SQLite's own text for a refused commit says only "constraint failed".
  AppError error = message && sqlite3_extended_errcode(db_) != SQLITE_CONSTRAINT_COMMITHOOK
                       ? AppError::sqlite(message)
                       : last_error(db_, code);
  // The message was allocated by SQLite and is already copied into the error; freeing a null one
  // does nothing.
  sqlite3_free(message);
  return std::unexpected(std::move(error));
}

Result<Statement> Connection::prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  // The length is passed because a view need not end in a nul byte. Only the first statement of
  // the text is compiled.
  const int code = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  if (code != SQLITE_OK) return std::unexpected(last_error(db_, code));
  return Statement(db_, statement);
}

// SQLite counts the rows of the latest INSERT, UPDATE or DELETE; other statements leave the
// earlier count in place.
int64_t Connection::changes() const { return sqlite3_changes64(db_); }

// SQLITE_BUSY_RECOVERY, for instance, is 261, which the mask reduces to 5, SQLITE_BUSY, and so
// answers locked.
Failure Connection::last_failure() const {
  // The primary code: SQLITE_BUSY_RECOVERY, SQLITE_CORRUPT_INDEX and the like are their kind.
  switch (sqlite3_extended_errcode(db_) & 0xFF) {
    case SQLITE_NOTADB: return Failure::not_a_database;
    case SQLITE_CORRUPT: return Failure::damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Failure::locked;
    default: return Failure::other;
  }
}

bool Connection::file_has_moved() const { return db_ && has_moved(db_); }

std::string Connection::file_name() const {
  const char* name = db_ ? sqlite3_db_filename(db_, "main") : nullptr;
  return name ? name : "";
}

bool Connection::in_transaction() const { return !sqlite3_get_autocommit(db_); }

Status Connection::set(Switch which, bool on) {
  const auto [option, name] = which == Switch::trusted_schema
                                  ? std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, "trusted schema"}
                                  : std::pair{SQLITE_DBCONFIG_DEFENSIVE, "defensive"};
  // Starts as neither 0 nor 1, so a value SQLite never filled in cannot pass the comparison below.
  int now = -1;
  const int code = sqlite3_db_config(db_, option, on ? 1 : 0, &now);
  if (code != SQLITE_OK) {
    return std::unexpected(
        AppError::sqlite(std::string("cannot set the ") + name + " switch: " + sqlite3_errstr(code)));
  }
  if (now != (on ? 1 : 0)) {
    return std::unexpected(AppError::sqlite(std::string("the ") + name + " switch stayed " + (now ? "on" : "off")));
  }
  return {};
}

}  // namespace lumevrin::sqlite
