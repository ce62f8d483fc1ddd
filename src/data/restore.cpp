#include "data/restore.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/database/open_database.hpp"
#include "core/database/schema.hpp"
#include "core/database/settled_copy.hpp"
#include "core/files/database_files.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/temporary_database_file.hpp"
#include "core/sqlite/backup.hpp"
#include "core/sqlite/connection.hpp"
#include "core/sqlite/file_uri.hpp"
#include "core/sqlite/transaction.hpp"

namespace lumevrin::data {
namespace {

namespace fs = std::filesystem;

AppError restore_failed(const std::string& reason) { return AppError::other("restore failed: " + reason); }
AppError restore_failed(const AppError& error) { return restore_failed(error.inner()); }

constexpr const char* kRestoreSidePrefix = ".lumevrin-restore";
constexpr const char* kRestoreSideSuffix = ".partial";

// The first column of every row of `sql` with `args` bound, as text (NULL as the empty text).
template <class... Args>
Result<std::vector<std::string>> first_column(sqlite::Connection& db, std::string_view sql, const Args&... args) {
  auto statement = db.prepare(sql);
  if (!statement) return std::unexpected(restore_failed(statement.error()));
  if (auto bound = statement->bind_all(args...); !bound) return std::unexpected(restore_failed(bound.error()));
  std::vector<std::string> values;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(restore_failed(row.error()));
    if (!*row) return values;
    values.emplace_back(statement->bytes_of_text(0));
  }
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
Result<std::size_t> check_program_database(sqlite::Connection& source) {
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

// A new database file beside the live one, held as in use while the restore works and removed
// with its companions when dropped.
Result<files::TemporaryDatabaseFile> make_side_file(const fs::path& folder) {
  auto made = files::TemporaryDatabaseFile::create(folder, kRestoreSidePrefix, kRestoreSideSuffix);
  if (!made) return std::unexpected(restore_failed(made.error()));
  return made;
}

// The file as the restore reads it: a URI SQLite opens read-only, and the copy it names, if any.
struct SourceFile {
  std::string uri;
  std::optional<files::TemporaryDatabaseFile> copy;
};

// A file with nothing beside it is read in place, as immutable, which makes no file beside it.
// A write-ahead log that holds anything holds commits the file alone lacks (the old backups are
// byte copies of a WAL database), and SQLite reads a log only through a -shm file it makes beside
// the database. A rollback journal left by another program that was stopped in a write holds the
// pages that write had already overwritten, and SQLite puts them back before reading (the file
// alone reads as damaged), which writes the file. Either way a settled copy made beside the live
// database is read. A journal of a write to several databases at once is refused: rolling it
// back would delete the file it names.
Result<SourceFile> readable_source(const files::FileDescriptor& file, const fs::path& path,
                                   const fs::path& side_folder) {
  const auto companions = files::database_files(files::file_sqlite_opens(path));
  const fs::path& journal = companions[3];
  const bool with_journal = database::holds_anything(journal);
  if (!database::holds_anything(companions[1]) && !with_journal) {
    return SourceFile{sqlite::file_uri(path.string()) + "?mode=ro&immutable=1", std::nullopt};
  }
  if (with_journal && files::names_super_journal(journal)) {
    return std::unexpected(restore_failed(
        "the file " + journal.string() +
        " beside it is the unfinished journal of another program's write to several databases at once. Open the "
        "backup with that program to finish it, or choose another backup"));
  }
  auto copy = database::settled_copy(file, path, side_folder, kRestoreSidePrefix, kRestoreSideSuffix);
  if (!copy) return std::unexpected(restore_failed(copy.error()));
  std::string uri = sqlite::file_uri(copy->path().string()) + "?mode=ro";
  return SourceFile{std::move(uri), std::move(*copy)};
}

// The file's own schema is never trusted: nothing it defines (a view, a trigger, a default)
// may call a function with side effects, and the file itself is never written.
Status distrust_schema(sqlite::Connection& db) {
  if (auto untrusted = db.set(sqlite::Switch::trusted_schema, false); !untrusted) return untrusted;
  return db.set(sqlite::Switch::defensive, true);
}

// The file checked on its own connection; answers its schema version.
Result<std::size_t> check_source(const SourceFile& source_file) {
  auto source = sqlite::Connection::open_read_only(source_file.uri);
  if (!source) return std::unexpected(restore_failed(source.error()));
  if (auto distrusted = distrust_schema(*source); !distrusted) {
    return std::unexpected(restore_failed(distrusted.error()));
  }
  // SQLite takes an empty file for an empty database; restoring it would wipe every record.
  auto pages = first_column(*source, "PRAGMA page_count");
  if (!pages) return std::unexpected(pages.error());
  if (pages->empty() || pages->front() == "0") return std::unexpected(restore_failed("file is not a database"));
  return check_program_database(*source);
}

// Copies every page of `source` into the open database in one write transaction: a failure
// part-way rolls back and leaves the database as it was.
Status copy_pages(sqlite::Connection& source, sqlite::Connection& live) {
  auto backup = sqlite::Backup::begin(live, source);
  if (!backup) return std::unexpected(restore_failed(backup.error()));
  if (auto copied = backup->copy_all(); !copied) return std::unexpected(restore_failed(copied.error()));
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
Result<std::map<std::string, std::vector<Column>>> record_tables(sqlite::Connection& db) {
  auto tables = first_column(db,
                             "SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
                             "AND name NOT LIKE 'sqlite_%' AND name <> 'schema_migrations'");
  if (!tables) return std::unexpected(tables.error());
  std::map<std::string, std::vector<Column>> columns;
  for (const auto& table : *tables) {
    auto names = first_column(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", table);
    auto types = first_column(db, "SELECT upper(type) FROM pragma_table_info(?1) ORDER BY cid", table);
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
  auto kind = first_column(copy, "SELECT type FROM pragma_table_list WHERE schema = 'source' AND name = ?1", table);
  if (!kind) return std::unexpected(kind.error());
  if (kind->empty()) return {};
  if (kind->front() != "table") {
    return std::unexpected(restore_failed("not a database of this program (" + table + " is not a table)"));
  }
  auto present = first_column(copy, "SELECT name FROM pragma_table_info(?1, 'source')", table);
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
    auto wrong = first_column(copy, sql);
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
  auto broken = first_column(copy, "SELECT \"table\" || ' -> ' || parent FROM pragma_foreign_key_check LIMIT 1");
  if (!broken) return std::unexpected(broken.error());
  if (!broken->empty()) {
    return std::unexpected(restore_failed("the file links to a missing record (" + broken->front() + ")"));
  }
  return {};
}

Status check_integrity(sqlite::Connection& db) {
  auto check = first_column(db, "PRAGMA integrity_check(1)");
  if (!check) return std::unexpected(check.error());
  if (check->empty() || check->front() != "ok") {
    return std::unexpected(restore_failed("the file is damaged (" + (check->empty() ? "" : check->front()) + ")"));
  }
  return {};
}

// The rows of every record table of the attached source, in one transaction of the copy:
// nothing of them is kept on failure.
Status copy_all_rows(sqlite::Connection& copy, const std::map<std::string, std::vector<Column>>& tables) {
  auto transaction = sqlite::Transaction::begin(copy);
  if (!transaction) return std::unexpected(restore_failed(transaction.error()));
  for (const auto& [table, columns] : tables) {
    if (auto copied = copy_rows(copy, table, columns); !copied) return copied;
  }
  if (auto committed = transaction->commit(); !committed) return std::unexpected(restore_failed(committed.error()));
  return {};
}

// The restored database, built in the side file from this program's own schema: the schema
// and migrations up to the file's version, the rows of the tables and columns that version has
// read from the file (opened read-only, nothing of its own run), the values and links checked,
// then the later migrations. Nothing else of the file comes in: no trigger, view or index of
// its own, no table or column the program does not know.
Result<sqlite::Connection> rebuilt_copy(const files::TemporaryDatabaseFile& side, const SourceFile& source, std::size_t version,
                                        const std::string& page_size) {
  auto copy = sqlite::Connection::open(side.path().string());
  if (!copy) return std::unexpected(restore_failed(copy.error()));
  // The copy's own triggers write the search index, a virtual table, so its schema is trusted;
  // the file's is only read from (rows of tables), which runs nothing it defines.
  if (auto defended = copy->set(sqlite::Switch::defensive, true); !defended) {
    return std::unexpected(restore_failed(defended.error()));
  }
  // The page size of the database it is copied into, which a WAL database cannot change.
  if (auto sized = copy->execute_batch("PRAGMA page_size = " + page_size + ";"); !sized) {
    return std::unexpected(restore_failed(sized.error()));
  }
  if (auto schema = copy->execute_batch(database::kSchemaSql); !schema) {
    return std::unexpected(restore_failed(schema.error()));
  }
  if (auto migrated = database::run_migrations(*copy, version); !migrated) {
    return std::unexpected(restore_failed(migrated.error()));
  }
  auto tables = record_tables(*copy);
  if (!tables) return std::unexpected(tables.error());
  // Rows come in any order; their links are checked once all are there.
  if (auto off = copy->execute("PRAGMA foreign_keys = OFF"); !off) return std::unexpected(restore_failed(off.error()));
  if (auto attached = copy->execute("ATTACH DATABASE ?1 AS source", source.uri); !attached) {
    return std::unexpected(restore_failed(attached.error()));
  }
  Status copied = copy_all_rows(*copy, *tables);
  (void)copy->execute_batch("DETACH DATABASE source;");  // the connection is dropped on failure anyway
  if (!copied) return std::unexpected(copied.error());
  for (const auto& [table, columns] : *tables) {
    if (auto typed = check_value_types(*copy, table, columns); !typed) return std::unexpected(typed.error());
  }
  if (auto linked = check_links(*copy); !linked) return std::unexpected(linked.error());
  if (auto on = copy->execute("PRAGMA foreign_keys = ON"); !on) return std::unexpected(restore_failed(on.error()));
  if (auto migrated = database::run_migrations(*copy); !migrated) {
    return std::unexpected(restore_failed(migrated.error()));
  }
  if (auto checked = check_integrity(*copy); !checked) return std::unexpected(checked.error());
  return copy;
}

}  // namespace

Status restore_from_backup(AppState& state, const std::string& path) {
  struct stat metadata {};
  if (::stat(path.c_str(), &metadata) != 0) return std::unexpected(AppError::other("backup file not found"));
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  // Known by name and identity before anything opens it: closing a descriptor of the database,
  // or of its -wal or -shm file, drops the process's POSIX locks on it, SQLite's included. Read on
  // its own, the file also lacks the commits that are still in the write-ahead log.
  if (files::names_database_file(state.db_path, path)) {
    return std::unexpected(restore_failed("the file is the database in use"));
  }
  // A folder, a pipe or a device is no backup; opening a pipe would block.
  auto file = files::open_regular_file(path, files::kMaxCopiedFileBytes);
  if (!file) return std::unexpected(restore_failed(file.error()));
  const fs::path side_folder = state.db_path.parent_path();
  auto source = readable_source(*file, path, side_folder);
  if (!source) return std::unexpected(source.error());
  auto version = check_source(*source);
  if (!version) return std::unexpected(version.error());
  auto page_size = first_column(**db, "PRAGMA page_size");
  if (!page_size) return std::unexpected(page_size.error());
  // Built and checked aside, and only then copied in: a file that fails half-way must not have
  // replaced the database already.
  auto side = make_side_file(side_folder);
  if (!side) return std::unexpected(side.error());
  auto copy = rebuilt_copy(*side, *source, *version, page_size->empty() ? "4096" : page_size->front());
  if (!copy) return std::unexpected(copy.error());
  return copy_pages(*copy, **db);
}

void remove_restore_leftovers(const std::filesystem::path& folder) {
  files::remove_leftover_database_files(folder, kRestoreSidePrefix, kRestoreSideSuffix);
}

}  // namespace lumevrin::data
