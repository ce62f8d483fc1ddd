#include "data/restore.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

#include <map>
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

constexpr const char* kRestoreSidePrefix = ".lumevrin-restore";
constexpr const char* kRestoreSideSuffix = ".partial";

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
std::optional<std::size_t> known_schema_version(const std::string& text) {
  int version = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
  if (error != std::errc() || end != text.data() + text.size() || version < 0 ||
      version > static_cast<int>(database::kMigrations.size())) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(version);
}

// Before anything else: the file must be whole, hold this program's tables and a schema
// version the program knows, which it answers. Any other SQLite file would restore
// "successfully" and leave every command failing.
Result<std::size_t> check_program_database(sqlite3* source) {
  auto check = first_column(source, "PRAGMA quick_check(1)");
  if (!check) return std::unexpected(check.error());
  if (check->empty() || check->front() != "ok") {
    return std::unexpected(restore_failed("the file is damaged (" + (check->empty() ? "" : check->front()) + ")"));
  }
  auto tables = first_column(source, "SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table'");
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
  const auto known = known_schema_version(version);
  if (!known) return std::unexpected(restore_failed("unknown schema version " + version));
  return *known;
}

// Read-only, and immutable unless a write-ahead log lies beside it: a read-only open of a
// WAL-mode file (the old backups are byte copies of a WAL database) would otherwise leave
// -wal and -shm files in the backup folder, under names that pass the backup name test.
std::string source_uri(const std::string& path) {
  struct stat wal {};
  const bool has_wal = ::stat((path + "-wal").c_str(), &wal) == 0;
  return file_uri(path) + (has_wal ? "?mode=ro" : "?mode=ro&immutable=1");
}

// The file's own schema is never trusted: nothing it defines (a view, a trigger, a default)
// may call a function with side effects, and the file itself is never written.
void distrust_schema(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// The file checked on its own connection; answers its schema version.
Result<std::size_t> check_source(const std::string& path) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(source_uri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  SourceDatabase source(raw);
  if (code != SQLITE_OK) return std::unexpected(restore_failed(sqlite_message(raw, code)));
  sqlite3_extended_result_codes(raw, 1);
  distrust_schema(raw);
  // SQLite takes an empty file for an empty database; restoring it would wipe every record.
  auto pages = first_column(raw, "PRAGMA page_count");
  if (!pages) return std::unexpected(pages.error());
  if (pages->empty() || pages->front() == "0") return std::unexpected(restore_failed("file is not a database"));
  return check_program_database(raw);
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

std::string quoted(const std::string& name) {
  std::string text = "\"";
  for (const char c : name) {
    text.push_back(c);
    if (c == '"') text.push_back('"');
  }
  return text + "\"";
}

struct Column {
  std::string name;
  std::string type;  // as declared: "TEXT" or "INTEGER"
};

// The ordinary tables of the database that hold records, with their columns: not SQLite's own, not
// the schema version, not the search index (virtual tables and theirs), which our own triggers
// and migrations fill.
Result<std::map<std::string, std::vector<Column>>> record_tables(sqlite3* db) {
  auto tables = first_column(db,
                             "SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
                             "AND name NOT LIKE 'sqlite_%' AND name <> 'schema_migrations'");
  if (!tables) return std::unexpected(tables.error());
  std::map<std::string, std::vector<Column>> columns;
  for (const auto& table : *tables) {
    auto names = first_column(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", table.c_str());
    auto types = first_column(db, "SELECT upper(type) FROM pragma_table_info(?1) ORDER BY cid", table.c_str());
    if (!names) return std::unexpected(names.error());
    if (!types) return std::unexpected(types.error());
    auto& list = columns[table];
    for (std::size_t i = 0; i < names->size(); ++i) list.push_back({(*names)[i], (*types)[i]});
  }
  return columns;
}

std::string joined_names(const std::vector<Column>& columns) {
  std::string text;
  for (const auto& column : columns) text += (text.empty() ? "" : ", ") + quoted(column.name);
  return text;
}

// The source's rows of `table` in the copy's table of that name: only the columns the copy has,
// each of which the source must have. A table the source lacks stays empty, as the program's
// schema would have made it on the next start.
Status copy_rows(sqlite::Connection& copy, const std::string& table, const std::vector<Column>& columns) {
  auto kind = first_column(copy.handle(), "SELECT type FROM pragma_table_list WHERE schema = 'source' AND name = ?1",
                           table.c_str());
  if (!kind) return std::unexpected(kind.error());
  if (kind->empty()) return {};
  if (kind->front() != "table") {
    return std::unexpected(restore_failed("not a database of this program (" + table + " is not a table)"));
  }
  auto present = first_column(copy.handle(), "SELECT name FROM pragma_table_info(?1, 'source')", table.c_str());
  if (!present) return std::unexpected(present.error());
  for (const auto& column : columns) {
    if (std::find(present->begin(), present->end(), column.name) == present->end()) {
      return std::unexpected(restore_failed("not a database of this program (table " + table + " has no column " +
                                            column.name + ")"));
    }
  }
  const std::string names = joined_names(columns);
  // Cleared first: a migration may have put its default rows in (a setting the file holds too).
  const std::string sql = "DELETE FROM main." + quoted(table) + "; INSERT INTO main." + quoted(table) + " (" + names +
                          ") SELECT " + names + " FROM source." + quoted(table) + ";";
  if (auto copied = copy.execute_batch(sql); !copied) {
    return std::unexpected(restore_failed("table " + table + ": " + copied.error().inner()));
  }
  return {};
}

// A value of another type than its column's (a BLOB where a text belongs) would fail every
// list that reads the row.
Status check_value_types(sqlite::Connection& copy, const std::string& table, const std::vector<Column>& columns) {
  for (const auto& column : columns) {
    std::string allowed;
    if (column.type == "TEXT") allowed = "'text'";
    if (column.type == "INTEGER") allowed = "'integer'";
    if (allowed.empty()) continue;
    const std::string sql = "SELECT count(*) FROM main." + quoted(table) + " WHERE typeof(" + quoted(column.name) +
                            ") NOT IN ('null', " + allowed + ")";
    auto wrong = first_column(copy.handle(), sql.c_str());
    if (!wrong) return std::unexpected(wrong.error());
    if (!wrong->empty() && wrong->front() != "0") {
      return std::unexpected(restore_failed("the file holds a value of the wrong type in " + table + "." +
                                            column.name));
    }
  }
  return {};
}

// A link to a record that is not there would block every later edit of its row.
Status check_links(sqlite::Connection& copy) {
  auto broken = first_column(copy.handle(), "SELECT \"table\" || ' -> ' || parent FROM pragma_foreign_key_check LIMIT 1");
  if (!broken) return std::unexpected(broken.error());
  if (!broken->empty()) {
    return std::unexpected(restore_failed("the file links to a missing record (" + broken->front() + ")"));
  }
  return {};
}

Status check_integrity(sqlite3* db) {
  auto check = first_column(db, "PRAGMA integrity_check(1)");
  if (!check) return std::unexpected(check.error());
  if (check->empty() || check->front() != "ok") {
    return std::unexpected(restore_failed("the file is damaged (" + (check->empty() ? "" : check->front()) + ")"));
  }
  return {};
}

// A new file beside the database, removed with its companions when dropped.
class SideCopy {
 public:
  static Result<SideCopy> make(const std::filesystem::path& folder) {
    auto file = files::create_unique_file(folder, kRestoreSidePrefix, kRestoreSideSuffix);
    if (!file) return std::unexpected(restore_failed(file.error().inner()));
    return SideCopy(std::move(file->second));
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

// The restored database, built in the side file from this program's own schema: the schema
// and migrations up to the file's version, the rows of the tables and columns that version has
// read from the file (opened read-only, nothing of its own run), the values and links checked,
// then the later migrations. Nothing else of the file comes in: no trigger, view or index of
// its own, no table or column the program does not know.
Result<sqlite::Connection> rebuilt_copy(const SideCopy& side, const std::string& source_path, std::size_t version,
                                        const std::string& page_size) {
  auto copy = sqlite::Connection::open(side.path().string());
  if (!copy) return std::unexpected(restore_failed(copy.error().inner()));
  // The copy's own triggers write the search index, a virtual table, so its schema is trusted;
  // the file's is only read from (rows of tables), which runs nothing it defines.
  sqlite3_db_config(copy->handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // The page size of the database it is copied into, which a WAL database cannot change.
  if (auto sized = copy->execute_batch("PRAGMA page_size = " + page_size + ";"); !sized) {
    return std::unexpected(restore_failed(sized.error().inner()));
  }
  if (auto schema = copy->execute_batch(database::kSchemaSql); !schema) {
    return std::unexpected(restore_failed(schema.error().inner()));
  }
  if (auto migrated = database::run_migrations(*copy, version); !migrated) {
    return std::unexpected(restore_failed(migrated.error().inner()));
  }
  auto tables = record_tables(copy->handle());
  if (!tables) return std::unexpected(tables.error());
  // Rows come in any order; their links are checked once all are there.
  if (auto attached = copy->execute("PRAGMA foreign_keys = OFF"); !attached) {
    return std::unexpected(restore_failed(attached.error().inner()));
  }
  if (auto attached = copy->execute("ATTACH DATABASE ?1 AS source", source_uri(source_path)); !attached) {
    return std::unexpected(restore_failed(attached.error().inner()));
  }
  Status copied = copy->execute_batch("BEGIN IMMEDIATE;");
  for (const auto& [table, columns] : *tables) {
    if (copied) copied = copy_rows(*copy, table, columns);
  }
  if (copied) copied = copy->execute_batch("COMMIT;");
  if (!copied) (void)copy->execute_batch("ROLLBACK;");  // nothing of the copy is kept on failure
  (void)copy->execute_batch("DETACH DATABASE source;");  // the connection is dropped on failure anyway
  if (!copied) return std::unexpected(copied.error());
  for (const auto& [table, columns] : *tables) {
    if (auto typed = check_value_types(*copy, table, columns); !typed) return std::unexpected(typed.error());
  }
  if (auto linked = check_links(*copy); !linked) return std::unexpected(linked.error());
  if (auto on = copy->execute("PRAGMA foreign_keys = ON"); !on) return std::unexpected(restore_failed(on.error().inner()));
  if (auto migrated = database::run_migrations(*copy); !migrated) {
    return std::unexpected(restore_failed(migrated.error().inner()));
  }
  if (auto checked = check_integrity(copy->handle()); !checked) return std::unexpected(checked.error());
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
  auto version = check_source(path);
  if (!version) return std::unexpected(version.error());
  auto page_size = first_column((*db)->handle(), "PRAGMA page_size");
  if (!page_size) return std::unexpected(page_size.error());
  // Built and checked aside, and only then copied in: a file that fails half-way must not have
  // replaced the database already.
  auto side = SideCopy::make(state.db_path.parent_path());
  if (!side) return std::unexpected(side.error());
  auto copy = rebuilt_copy(*side, path, *version, page_size->empty() ? "4096" : page_size->front());
  if (!copy) return std::unexpected(copy.error());
  return copy_pages(copy->handle(), (*db)->handle());
}

void remove_restore_leftovers(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kRestoreSidePrefix)) continue;
    for (const char* suffix : files::kDatabaseFileSuffixes) {
      if (name.ends_with(std::string(kRestoreSideSuffix) + suffix)) {
        std::filesystem::remove(entry.path(), error);
        break;
      }
    }
  }
}

}  // namespace lumevrin::data
