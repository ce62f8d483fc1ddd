/*
 * Opens database files in many states with open_database and checks the schema, migration version
 * and settings of the connection, or the error that comes back. Older files are built through a
 * plain sqlite::Connection, which runs no migration; the same kind of connection looks into a file
 * after a failed open without setting the migrations off again. A connection that prepares a file
 * is closed, by the end of a block, function or statement, before open_database gets the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/database/open_database.hpp"
#include "core/database/schema.hpp"
#include "support/file_bytes.hpp"
#include "support/held_database.hpp"
#include "support/temp_dir.hpp"

namespace lumevrin {
namespace {

using testing::TempDir;
using testing::write_file_bytes;

int64_t count(sqlite::Connection& db, const std::string& sql) {
  auto query = db.prepare(sql);
  EXPECT_TRUE(query.has_value());
  EXPECT_TRUE(*query->step());
  return *query->int64(0);
}

// No value means that the key has no row, which the tests must tell apart from a stored value.
std::optional<std::string> setting(sqlite::Connection& db, const std::string& key) {
  auto query = db.prepare("SELECT value FROM settings WHERE key = ?1");
  (void)query->bind(1, key);
  if (!*query->step()) return std::nullopt;
  return *query->text(0);
}

// A file as an older build left it: schema only, at the given migration version.
void make_file_at_version(const std::filesystem::path& path, int64_t version, bool with_birthday) {
  // A failed ASSERT leaves only this helper, not the test that called it.
  auto db = sqlite::Connection::open(path.string());
  ASSERT_TRUE(db.has_value());
  // Migration 2 adds the birthday column, so with_birthday decides whether that migration can
  // still succeed on the file. The settings table stays empty, so a lead time found later can only
  // come from a migration.
  ASSERT_TRUE(db->execute_batch("CREATE TABLE persons (id TEXT PRIMARY KEY, first_name TEXT NOT NULL, last_name TEXT "
                                "NOT NULL, department TEXT, role TEXT, mobile_phone TEXT, professional_email TEXT, "
                                "other_emails TEXT, additional_information TEXT, circle_of_relation INTEGER, "
                                "current_company_id TEXT, primary_source_id TEXT, direct_manager_id TEXT, created_at "
                                "TEXT NOT NULL, updated_at TEXT NOT NULL" +
                                std::string(with_birthday ? ", birthday TEXT" : "") +
                                ");"
                                "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                                "CREATE TABLE schema_migrations (version INTEGER NOT NULL DEFAULT 0);"
                                "INSERT INTO schema_migrations VALUES (" +
                                std::to_string(version) + ");")
                  .has_value());
}

TEST(OpenDatabase, NewFileGetsTheWholeSchemaAndEveryMigration) {
  TempDir dir;
  auto db = database::open_database((dir / "new.db").string());
  ASSERT_TRUE(db.has_value()) << db.error().display();
  // Counts the program's own tables, without SQLite's, the version table and the search index. The
  // index keeps further tables whose names begin with its own, hence the % after _search. The
  // escaped underscore stands for itself; a bare one in LIKE matches any character.
  EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                       "AND name <> 'schema_migrations' AND name NOT LIKE '%\\_search%' ESCAPE '\\'"),
            13);
  // The prefix leaves out the indexes SQLite makes by itself for PRIMARY KEY and UNIQUE, which are
  // named sqlite_autoindex_.
  EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%'"), 21);
  EXPECT_EQ(count(*db, "SELECT version FROM schema_migrations"), 3);
  // The table holds a single row with the current version, not one row for each migration.
  EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM schema_migrations"), 1);
  EXPECT_EQ(setting(*db, "reminder_lead_time_hours"), "24");
  // ALTER TABLE puts a new column last, so birthday in that place shows that a new file also goes
  // through the migrations instead of getting the column from the base schema.
  auto last = db->prepare("SELECT name FROM pragma_table_info('persons') ORDER BY cid DESC LIMIT 1");
  ASSERT_TRUE(*last->step());
  EXPECT_EQ(*last->text(0), "birthday");
  auto mode = db->prepare("PRAGMA journal_mode");
  ASSERT_TRUE(*mode->step());
  EXPECT_EQ(*mode->text(0), "wal");
  // SQLite keeps this setting per connection, not in the file, so it has to be switched on at
  // every open. The WAL mode checked above is stored in the file.
  EXPECT_EQ(count(*db, "PRAGMA foreign_keys"), 1);
}

TEST(OpenDatabase, ReopeningRunsNoMigration) {
  TempDir dir;
  const auto path = (dir / "again.db").string();
  {
    // The block closes this connection, so the second open starts from the file as a new run of
    // the program would.
    auto db = database::open_database(path);
    ASSERT_TRUE(db.has_value());
    // Were migration 1 to run again, it would bring this row back.
    ASSERT_TRUE(db->execute_batch("DELETE FROM settings;").has_value());
  }
  auto db = database::open_database(path);
  ASSERT_TRUE(db.has_value());
  EXPECT_EQ(setting(*db, "reminder_lead_time_hours"), std::nullopt);
  EXPECT_EQ(count(*db, "SELECT version FROM schema_migrations"), 3);
}

TEST(OpenDatabase, VersionZeroKeepsAnExistingLeadTime) {
  TempDir dir;
  const auto path = dir / "v0.db";
  {
    // No schema_migrations table: the file counts as version 0.
    auto raw = sqlite::Connection::open(path.string());
    // Every migration is due on this file. The first one, which gives a new file its 24, must
    // leave a stored 48 as it is.
    ASSERT_TRUE(raw->execute_batch("CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                                   "INSERT INTO settings VALUES ('reminder_lead_time_hours', '48');")
                    .has_value());
  }
  auto db = database::open_database(path.string());
  ASSERT_TRUE(db.has_value()) << db.error().display();
  EXPECT_EQ(setting(*db, "reminder_lead_time_hours"), "48");
  EXPECT_EQ(count(*db, "SELECT version FROM schema_migrations"), 3);
}

// The search index of a file made before it existed is built from the rows the file holds, and
// kept in step from then on.
TEST(OpenDatabase, AFileMadeBeforeTheSearchIndexGetsItAtStartUp) {
  TempDir dir;
  const auto path = dir / "v2.db";
  {
    auto raw = sqlite::Connection::open(path.string());
    // The base schema plus the birthday column is what a file at version 2 holds, so only
    // migration 3 is left to run. The two persons go in before it, when no index exists to take
    // note of them.
    ASSERT_TRUE(raw->execute_batch(database::kSchemaSql).has_value());
    ASSERT_TRUE(raw->execute_batch("ALTER TABLE persons ADD COLUMN birthday TEXT;"
                                   "CREATE TABLE schema_migrations (version INTEGER NOT NULL DEFAULT 0);"
                                   "INSERT INTO schema_migrations VALUES (2);"
                                   "INSERT INTO persons (id, first_name, last_name, created_at, updated_at)"
                                   " VALUES ('p1', 'Élodie', 'Martin', 'c', 'u'), ('p2', 'Jean', 'Roy', 'c', 'u');")
                    .has_value());
  }
  auto db = database::open_database(path.string());
  ASSERT_TRUE(db.has_value()) << db.error().display();
  EXPECT_EQ(count(*db, "SELECT version FROM schema_migrations"), 3);
  // The index shares its rowids with persons, so a hit leads back to the person, and the id makes
  // sure it is the right one. The stored name is Élodie and the search word élodie, so case is
  // ignored for an accented letter too.
  const std::string found_elodie =
      "SELECT COUNT(*) FROM persons WHERE rowid IN "
      "(SELECT rowid FROM persons_search WHERE persons_search MATCH '\"élodie\"') AND id = 'p1'";
  EXPECT_EQ(count(*db, found_elodie), 1);
  // The accent counts in a search: after the change the old spelling finds nothing and the new one
  // finds the row. Both the removal of the old word and the entry of the new one are checked.
  ASSERT_TRUE(db->execute_batch("UPDATE persons SET first_name = 'Elodie' WHERE id = 'p1';").has_value());
  EXPECT_EQ(count(*db, found_elodie), 0);
  EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM persons_search WHERE persons_search MATCH '\"elodie\"'"), 1);
  ASSERT_TRUE(db->execute_batch("DELETE FROM persons WHERE id = 'p1';").has_value());
  EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM persons_search WHERE persons_search MATCH '\"elodie\"'"), 0);
  // Deleting p1 must take out its own entry only; Roy belongs to p2 and is still found.
  EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM persons_search WHERE persons_search MATCH '\"roy\"'"), 1);
}

TEST(OpenDatabase, FailedMigrationIsRolledBackAndReported) {
  TempDir dir;
  const auto path = dir / "v1.db";
  // The file claims version 1 but has the column that migration 2 adds, so that migration fails on
  // a duplicate column.
  make_file_at_version(path, 1, /*with_birthday=*/true);
  auto db = database::open_database(path.string());
  ASSERT_FALSE(db.has_value());
  EXPECT_EQ(db.error().display(), "Migration 2 (002_person_birthday) failed: duplicate column name: birthday");
  auto raw = sqlite::Connection::open(path.string());
  // Still 1: the version must not move past a migration that failed, or the next open would skip
  // it.
  EXPECT_EQ(count(*raw, "SELECT version FROM schema_migrations"), 1);
}

TEST(OpenDatabase, NewerVersionOpensUntouched) {
  TempDir dir;
  const auto path = dir / "v7.db";
  // 7 is above the last migration, 3, so none is due and the file opens as it is.
  make_file_at_version(path, 7, /*with_birthday=*/true);
  auto db = database::open_database(path.string());
  ASSERT_TRUE(db.has_value()) << db.error().display();
  EXPECT_EQ(count(*db, "SELECT version FROM schema_migrations"), 7);
  // Migration 1 would have put a lead time into the empty settings table, so its absence shows
  // that it did not run.
  EXPECT_EQ(setting(*db, "reminder_lead_time_hours"), std::nullopt);
}

// SQLite's text, and the kind a caller words its own message by.
TEST(OpenDatabase, FailuresCarrySqliteTextsAndTheirKind) {
  TempDir dir;
  // `make` is a plain function pointer, so the lambdas given for it cannot capture anything and
  // receive the path as an argument.
  struct Case {
    const char* file;
    void (*make)(const std::filesystem::path& path);
    std::string text;
    sqlite::Failure failure;
  };
  // The first case prepares nothing: SQLite creates a missing file but not a missing folder.
  const Case cases[] = {
      {"missing folder/x.db", [](const std::filesystem::path&) {}, "unable to open database file", sqlite::Failure::other},
      {"text.db",
       [](const std::filesystem::path& path) {
         write_file_bytes(path, "this is not a database, only some text that is long enough to fill a header.....");
       },
       "file is not a database", sqlite::Failure::not_a_database},
      {"damaged.db",
       [](const std::filesystem::path& path) {
         // The connection is a temporary and closes within this statement, so the bytes read next
         // are those of a complete, closed database.
         ASSERT_TRUE(database::open_database(path.string()).has_value());
         std::ifstream file(path, std::ios::binary);
         std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
         // An SQLite file begins with a header of 100 bytes. It is kept, so the file still passes
         // for a database and the fault is found in its content; with the header gone too, the
         // error would be that of the text file above.
         std::fill(bytes.begin() + 100, bytes.end(), '\xA5');
         write_file_bytes(path, bytes);
       },
       "database disk image is malformed", sqlite::Failure::damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto path = dir / c.file;
    c.make(path);
    auto db = database::open_database(path.string());
    ASSERT_FALSE(db.has_value());
    EXPECT_EQ(db.error().display(), "sqlite: " + c.text);
    EXPECT_EQ(db.error().failure, c.failure);
  }

  // The length of 3 keeps the NUL inside the name. Read as a C string the path would end after "a"
  // and name another file, so the open has to refuse it.
  auto nul = database::open_database(std::string("a\0b", 3));
  ASSERT_FALSE(nul.has_value());
  EXPECT_EQ(nul.error().kind(), AppError::Kind::Sqlite);
}

// The sqlite3 shell inside BEGIN EXCLUSIVE: the open waits SQLite's busy time, then says so.
TEST(OpenDatabase, ADatabaseAnotherProgramHoldsIsLocked) {
  TempDir dir;
  const auto path = dir / "held.db";
  // Creates the database and closes it at once, so that the other program finds a finished file to
  // lock.
  ASSERT_TRUE(database::open_database(path.string()).has_value());
  testing::DatabaseHeldElsewhere holder(path);
  // Without the lock in place the open would simply succeed, and the checks below would tell
  // nothing about waiting.
  ASSERT_TRUE(holder.holding());
  auto db = database::open_database(path.string());
  ASSERT_FALSE(db.has_value());
  EXPECT_EQ(db.error().display(), "sqlite: database is locked");
  EXPECT_EQ(db.error().failure, sqlite::Failure::locked);
}

TEST(OpenDatabase, ConstraintsOfTheSchemaHold) {
  TempDir dir;
  auto db = database::open_database((dir / "c.db").string());
  ASSERT_TRUE(db.has_value());
  ASSERT_TRUE(db->execute_batch("INSERT INTO tags VALUES ('t1', 'vip', NULL, 'now');").has_value());
  auto duplicate = db->execute_batch("INSERT INTO tags VALUES ('t2', 'vip', NULL, 'now');");
  ASSERT_FALSE(duplicate.has_value());
  EXPECT_EQ(duplicate.error().display(), "sqlite: UNIQUE constraint failed: tags.name");

  // Each row breaks one range and is valid otherwise: a priority of 0 or 6, a circle of 5. Since
  // none is stored, the id 'c' can be used twice.
  const std::vector<std::string> refused = {
      "INSERT INTO companies (id, name, priority, created_at, updated_at) VALUES ('c', 'n', 0, 'x', 'x')",
      "INSERT INTO companies (id, name, priority, created_at, updated_at) VALUES ('c', 'n', 6, 'x', 'x')",
      "INSERT INTO persons (id, first_name, last_name, circle_of_relation, created_at, updated_at) "
      "VALUES ('p', 'a', 'b', 5, 'x', 'x')",
  };
  for (const auto& sql : refused) EXPECT_FALSE(db->execute_batch(sql).has_value()) << sql;

  // The person must exist first, so that the foreign keys are satisfied and the CHECK alone can
  // refuse the row below.
  ASSERT_TRUE(db->execute_batch("INSERT INTO persons (id, first_name, last_name, created_at, updated_at) "
                                "VALUES ('p1', 'a', 'b', 'x', 'x');")
                  .has_value());
  auto self_source = db->execute_batch("INSERT INTO person_secondary_sources VALUES ('p1', 'p1');");
  ASSERT_FALSE(self_source.has_value());
  EXPECT_EQ(self_source.error().display(), "sqlite: CHECK constraint failed: person_id <> source_id");
}

}  // namespace
}  // namespace lumevrin
