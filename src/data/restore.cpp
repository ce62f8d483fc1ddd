#include "data/restore.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>

#include <map>
#include <set>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/database/open_database.hpp"
#include "core/database/schema.hpp"
#include "core/files/database_files.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/replacing_file.hpp"
#include "core/sqlite/statement_helpers.hpp"

namespace lumevrin::data {
namespace {

AppError restore_failed(const std::string& reason) { return AppError::other("restore failed: " + reason); }

std::string sqlite_message(sqlite3* db, int code) { return sqlite::last_error(db, code).inner(); }

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SourceDatabase = std::unique_ptr<sqlite3, CloseDatabase>;

// Every byte outside the unreserved set is escaped, so no path can be read as URI syntax.
std::string file_uri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri.push_back(static_cast<char>(c));
    } else {
      uri += {'%', kHex[c >> 4], kHex[c & 0xF]};
    }
  }
  return uri;
}

// The first column of every row of `sql`, as text (NULL as the empty text), with `bound` as
// its parameter when given.
Result<std::vector<std::string>> first_column(sqlite3* db, const char* sql, const char* bound = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int step = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (step == SQLITE_OK && bound) step = sqlite3_bind_text(statement, 1, bound, -1, SQLITE_TRANSIENT);
  std::vector<std::string> values;
  while (step == SQLITE_OK || step == SQLITE_ROW) {
    step = sqlite3_step(statement);
    if (step != SQLITE_ROW) break;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    values.emplace_back(text ? text : "");
  }
  sqlite3_finalize(statement);
  if (step != SQLITE_DONE) return std::unexpected(restore_failed(sqlite_message(db, step)));
  return values;
}

// The tables every version of this program's database has held.
constexpr std::string_view kRequiredTables[] = {"actions", "companies", "persons", "projects", "schema_migrations",
                                                "settings"};

// 0 (before the first migration) up to the number of migrations this program has.
bool is_known_schema_version(const std::string& text) {
  int version = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
  return error == std::errc() && end == text.data() + text.size() && version >= 0 &&
         version <= static_cast<int>(database::kMigrations.size());
}

// Before a byte is copied: the file must be whole, hold this program's tables and a schema
// version the program knows. Any other SQLite file would restore "successfully" and leave every
// command failing, until the next start silently made an empty database of it.
Status check_program_database(sqlite3* source) {
  auto check = first_column(source, "PRAGMA quick_check(1)");
  if (!check) return std::unexpected(check.error());
  if (check->empty() || check->front() != "ok") {
    return std::unexpected(restore_failed("the file is damaged (" + (check->empty() ? "" : check->front()) + ")"));
  }
  auto tables = first_column(source, "SELECT name FROM sqlite_schema WHERE type = 'table'");
  if (!tables) return std::unexpected(tables.error());
  for (const std::string_view table : kRequiredTables) {
    if (std::find(tables->begin(), tables->end(), table) == tables->end()) {
      return std::unexpected(
          restore_failed("not a database of this program (no table " + std::string(table) + ")"));
    }
  }
  auto versions = first_column(source, "SELECT CAST(version AS TEXT) FROM schema_migrations");
  if (!versions) return std::unexpected(versions.error());
  const std::string version = versions->size() == 1 ? versions->front() : "missing";
  if (!is_known_schema_version(version)) return std::unexpected(restore_failed("unknown schema version " + version));
  return {};
}

// Read-only, and immutable unless a write-ahead log lies beside it: a read-only open of a
// WAL-mode file (the old backups are byte copies of a WAL database) would otherwise leave
// -wal and -shm files in the backup folder, under names that pass the backup name test.
Result<SourceDatabase> open_source(const std::string& path) {
  struct stat wal {};
  const bool has_wal = ::stat((path + "-wal").c_str(), &wal) == 0;
  const std::string uri = file_uri(path) + (has_wal ? "?mode=ro" : "?mode=ro&immutable=1");
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  SourceDatabase source(raw);
  if (code != SQLITE_OK) return std::unexpected(restore_failed(sqlite_message(raw, code)));
  sqlite3_extended_result_codes(raw, 1);
  // SQLite takes an empty file for an empty database; restoring it would wipe every record.
  sqlite3_stmt* statement = nullptr;
  int step = sqlite3_prepare_v2(raw, "PRAGMA page_count", -1, &statement, nullptr);
  if (step == SQLITE_OK) step = sqlite3_step(statement);
  const sqlite3_int64 pages = step == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
  sqlite3_finalize(statement);
  if (step != SQLITE_ROW) return std::unexpected(restore_failed(sqlite_message(raw, step)));
  if (pages == 0) return std::unexpected(restore_failed("file is not a database"));
  if (auto checked = check_program_database(raw); !checked) return std::unexpected(checked.error());
  return source;
}

// Copies every page of `source` into the open database in one write transaction: a failure
// part-way rolls back and leaves the database as it was.
Status copy_pages(sqlite3* source, sqlite3* live) {
  sqlite3_backup* backup = sqlite3_backup_init(live, "main", source, "main");
  if (!backup) return std::unexpected(restore_failed(sqlite_message(live, sqlite3_errcode(live))));
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (finished != SQLITE_OK) return std::unexpected(restore_failed(sqlite_message(live, finished)));
  // A busy or locked step is no error to finish, yet nothing was copied.
  if (stepped != SQLITE_DONE) return std::unexpected(restore_failed(sqlite3_errstr(stepped)));
  return {};
}

using ColumnsOf = std::map<std::string, std::set<std::string>>;  // table -> its columns

// Every table and its columns, but the search index's virtual tables, which the migrations make.
Result<ColumnsOf> columns_of(sqlite3* db) {
  auto tables = first_column(db,
                             "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                             "AND sql NOT LIKE 'CREATE VIRTUAL%'");
  if (!tables) return std::unexpected(tables.error());
  ColumnsOf columns;
  for (const auto& table : *tables) {
    auto names = first_column(db, "SELECT name FROM pragma_table_info(?1)", table.c_str());
    if (!names) return std::unexpected(names.error());
    columns[table] = std::set<std::string>(names->begin(), names->end());
  }
  return columns;
}

// What this version's own schema holds, from a database made from nothing.
Result<ColumnsOf> program_columns() {
  auto reference = database::open_database(":memory:");
  if (!reference) return std::unexpected(restore_failed(reference.error().inner()));
  return columns_of(reference->handle());
}

// The side copy, migrated, against the program's own schema: every table it has, with every
// column; and the whole file checked. A file that merely has the right table names would fail
// in the first command that reads a missing column, and at every start after.
Status check_migrated_copy(sqlite3* copy) {
  auto expected = program_columns();
  if (!expected) return std::unexpected(expected.error());
  auto found = columns_of(copy);
  if (!found) return std::unexpected(found.error());
  for (const auto& [table, columns] : *expected) {
    const auto present = found->find(table);
    if (present == found->end()) {
      return std::unexpected(restore_failed("not a database of this program (no table " + table + ")"));
    }
    for (const auto& column : columns) {
      if (!present->second.contains(column)) {
        return std::unexpected(
            restore_failed("not a database of this program (table " + table + " has no column " + column + ")"));
      }
    }
  }
  auto check = first_column(copy, "PRAGMA integrity_check(1)");
  if (!check) return std::unexpected(check.error());
  if (check->empty() || check->front() != "ok") {
    return std::unexpected(restore_failed("the file is damaged (" + (check->empty() ? "" : check->front()) + ")"));
  }
  return {};
}

// The source's content in a file of its own beside the database, removed when dropped.
class SideCopy {
 public:
  static Result<SideCopy> make(sqlite3* source, const std::filesystem::path& folder) {
    auto file = files::create_unique_file(folder, ".lumevrin-restore", ".partial");
    if (!file) return std::unexpected(restore_failed(file.error().inner()));
    SideCopy side(std::move(file->second));
    // VACUUM INTO fills the empty file just made; the copy is a plain rollback-journal file.
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(source, "VACUUM INTO ?1", -1, &statement, nullptr);
    if (code == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, side.path_.c_str(), -1, SQLITE_TRANSIENT);
      code = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) return std::unexpected(restore_failed(sqlite_message(source, code)));
    return side;
  }

  SideCopy(SideCopy&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  SideCopy(const SideCopy&) = delete;
  SideCopy& operator=(const SideCopy&) = delete;
  SideCopy& operator=(SideCopy&&) = delete;
  ~SideCopy() {
    if (path_.empty()) return;
    for (const char* suffix : files::kDatabaseFileSuffixes) ::unlink((path_.native() + suffix).c_str());
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  explicit SideCopy(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

// The side copy brought to this version's schema, as the next start would, and checked.
Result<sqlite::Connection> migrated_copy(const SideCopy& side) {
  auto copy = sqlite::Connection::open(side.path().string());
  if (!copy) return std::unexpected(restore_failed(copy.error().inner()));
  if (auto schema = copy->execute_batch(database::kSchemaSql); !schema) {
    return std::unexpected(restore_failed(schema.error().inner()));
  }
  if (auto migrated = database::run_migrations(*copy); !migrated) {
    return std::unexpected(restore_failed(migrated.error().inner()));
  }
  if (auto checked = check_migrated_copy(copy->handle()); !checked) return std::unexpected(checked.error());
  return copy;
}

}  // namespace

Status restore_from_backup(AppState& state, const std::string& path) {
  struct stat metadata {};
  if (::stat(path.c_str(), &metadata) != 0) return std::unexpected(AppError::other("backup file not found"));
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  // A folder, a pipe or a device is no backup; opening a pipe would block.
  if (auto regular = files::open_regular_file(path, files::kMaxCopiedFileBytes); !regular) {
    return std::unexpected(restore_failed(regular.error().inner()));
  }
  std::error_code ignored;
  if (std::filesystem::equivalent(path, state.db_path, ignored)) {
    // Read on its own, the file lacks the commits that are still in the write-ahead log.
    return std::unexpected(restore_failed("the file is the database in use"));
  }
  auto source = open_source(path);
  if (!source) return std::unexpected(source.error());
  // Migrated and checked aside, and only then copied in: a file that fails half-way through
  // its migration must not have replaced the database already.
  auto side = SideCopy::make(source->get(), state.db_path.parent_path());
  if (!side) return std::unexpected(side.error());
  source->reset();
  auto copy = migrated_copy(*side);
  if (!copy) return std::unexpected(copy.error());
  return copy_pages(copy->handle(), (*db)->handle());
}

}  // namespace lumevrin::data
