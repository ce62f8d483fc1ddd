#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/files/regular_file.hpp"
#include "core/sqlite/statement_helpers.hpp"
#include "core/sqlite/connection.hpp"
#include "data_safety/safety_fixture.hpp"
#include "support/unfinished_journal.hpp"

namespace lumevrin {
namespace {

namespace fs = std::filesystem;

class RestoreSource : public testing::SafetyTest {
 protected:
  // A backup of the seeded database, changed by `sql` on its own connection.
  std::string backup_with(const std::string& name, const std::string& sql) {
    const fs::path copy = app_.root() / name;
    fs::copy_file(app_.ok("run_backup_now").get<std::string>(), copy);
    auto connection = sqlite::Connection::open(copy.string());
    EXPECT_TRUE(connection && connection->execute_batch(sql)) << name;
    return copy.string();
  }
};

// Each of these would once restore "successfully" and leave every command failing.
TEST_F(RestoreSource, OnlyADatabaseOfThisProgramIsRestored) {
  {
    auto foreign = sqlite::Connection::open(path("foreign.db"));
    ASSERT_TRUE(foreign && foreign->execute_batch("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
  }
  const std::string newer = backup_with("newer.db", "UPDATE schema_migrations SET version = 99;");
  const std::string unversioned = backup_with("unversioned.db", "DELETE FROM schema_migrations;");
  const std::string headless = backup_with("headless.db", "DROP TABLE persons;");
  // A backup whose pages were overwritten in the middle of the file.
  const std::string damaged =
      backup_with("damaged.db",
                  "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 400) "
                  "INSERT INTO notes (id, entity_type, entity_id, content, created_at, updated_at) "
                  "SELECT 'n' || v, 'person', 'p', hex(randomblob(100)), 't', 't' FROM n;");
  {
    std::fstream bytes(damaged, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(static_cast<std::streamoff>(fs::file_size(damaged) / 2));
    bytes << std::string(8192, '\x5a');
  }
  ASSERT_EQ(::mkfifo(path("pipe.db").c_str(), 0600), 0);

  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {path("foreign.db"), "restore failed: not a database of this program (no table actions)"},
      {headless, "restore failed: not a database of this program (no table persons)"},
      {newer, "restore failed: unknown schema version 99"},
      {unversioned, "restore failed: unknown schema version missing"},
      {path("pipe.db"), "restore failed: not a regular file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app_.fails("restore_from_backup", {{"path", c.path}}), c.error);
    EXPECT_EQ(facts(), seeded_);
  }
  const std::string error = app_.fails("restore_from_backup", {{"path", damaged}});
  EXPECT_TRUE(error.starts_with("restore failed: the file is damaged (")) << error;
  expect_unchanged();
}

// A file with this program's table names and version but other columns is refused while it is
// migrated and checked aside: the live data stays as it was and the program still starts.
TEST_F(RestoreSource, ALookAlikeIsRefusedBeforeTheDatabaseIsTouched) {
  {
    auto lookalike = sqlite::Connection::open(path("lookalike.db"));
    ASSERT_TRUE(lookalike && lookalike->execute_batch(
                                 "CREATE TABLE actions (x); CREATE TABLE companies (id, title); "
                                 "CREATE TABLE persons (x); CREATE TABLE projects (x); CREATE TABLE settings (x); "
                                 "CREATE TABLE schema_migrations (version); INSERT INTO schema_migrations VALUES (0);"));
  }
  const std::string current = backup_with("no-phone.db", "ALTER TABLE persons DROP COLUMN mobile_phone;");
  EXPECT_EQ(app_.fails("restore_from_backup", {{"path", current}}),
            "restore failed: not a database of this program (table persons has no column mobile_phone)");
  EXPECT_EQ(facts(), seeded_);
  EXPECT_TRUE(app_.fails("restore_from_backup", {{"path", path("lookalike.db")}}).starts_with("restore failed: "));
  EXPECT_EQ(facts(), seeded_);
  // Nothing is left beside the database, and the next start opens it as it was.
  for (const auto& entry : fs::directory_iterator(state().db_path.parent_path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".lumevrin-restore")) << entry.path();
  }
  expect_unchanged();
  EXPECT_EQ(app_.ok("list_persons").size(), 1u);
}

// A backup of an earlier schema version is this program's too: it is restored and brought up
// to date at once, so the pages keep working before the restart.
// A file as version 1 left it: no birthday column and none of the later search index.
std::string version_one_sql() {
  std::string sql = "ALTER TABLE persons DROP COLUMN birthday; UPDATE schema_migrations SET version = 1;";
  for (const char* table : {"persons", "companies", "actions", "projects"}) {
    const std::string search = std::string(table) + "_search";
    for (const char* trigger : {"_insert", "_delete", "_update"}) sql += "DROP TRIGGER " + search + trigger + ";";
    sql += "DROP INDEX " + search + "_order; DROP TABLE " + search + "_terms; DROP TABLE " + search + ";";
  }
  return sql;
}

TEST_F(RestoreSource, AnEarlierSchemaVersionIsRestoredAndMigrated) {
  const std::string older = backup_with("older.db", version_one_sql());
  create("create_person", {{"firstName", "Later"}, {"lastName", "Person"}});
  EXPECT_EQ(app_.ok("restore_from_backup", {{"path", older}}), nullptr);
  EXPECT_EQ(app_.ok("list_persons").size(), 1u);
  create("create_person", {{"firstName", "After"}, {"lastName", "Restore"}, {"birthday", "1990-01-02"}});
  restart();
  EXPECT_EQ(app_.ok("list_persons").size(), 2u);
}

// What a restored file may bring: its rows, into this program's own schema. Objects of its own
// once came along and ran in the live database: a trigger that deleted every other person at
// the next create, one on settings that emptied the companies, one that looped at every insert.
TEST_F(RestoreSource, BringsTheRowsAndNothingElseOfTheFile) {
  const std::string hostile = backup_with(
      "hostile.db",
      "UPDATE settings SET value = '48' WHERE key = 'reminder_lead_time_hours';"
      "CREATE TRIGGER eat AFTER INSERT ON persons BEGIN DELETE FROM persons WHERE id <> new.id; END;"
      "CREATE TRIGGER wipe AFTER UPDATE ON settings BEGIN DELETE FROM companies; END;"
      "CREATE TRIGGER spin AFTER INSERT ON actions BEGIN "
      "  WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n) SELECT count(*) FROM n; END;"
      "CREATE VIEW persons_view AS SELECT * FROM persons;"
      "CREATE INDEX odd ON persons(first_name || last_name);"
      "CREATE TABLE stowaway (x); INSERT INTO stowaway VALUES ('aboard');"
      "ALTER TABLE companies ADD COLUMN extra TEXT;");
  create("create_person", {{"firstName", "Later"}, {"lastName", "Person"}});
  EXPECT_EQ(app_.ok("restore_from_backup", {{"path", hostile}}), nullptr);
  EXPECT_EQ(facts(), seeded_);

  auto objects = [&] {
    std::vector<std::string> names;
    auto db = lock_db(state());
    auto statement = (*db)->prepare(
        "SELECT name FROM sqlite_schema WHERE name IN ('eat', 'wipe', 'spin', 'persons_view', 'odd', 'stowaway')");
    while (*statement->step()) names.push_back(*statement->text(0));
    return names;
  };
  EXPECT_EQ(objects(), std::vector<std::string>{});
  EXPECT_EQ(app_.ok("get_setting", {{"key", "reminder_lead_time_hours"}}), "48");
  // The triggers would have fired here: every create and settings change keeps what it should.
  create("create_person", {{"firstName", "After"}, {"lastName", "Restore"}});
  create("create_action", {{"title", "Next"}, {"scheduledDate", "2024-07-01T09:00:00.000Z"}});
  EXPECT_EQ(app_.ok("set_setting", {{"key", "reminder_lead_time_hours"}, {"value", "12"}}), nullptr);
  EXPECT_EQ(app_.ok("list_persons").size(), 2u);
  EXPECT_EQ(app_.ok("list_companies").size(), 1u);
  EXPECT_EQ(app_.ok("list_companies")[0].contains("extra"), false);
  EXPECT_EQ(app_.ok("global_search", {{"query", "lovelace"}}).size(), 1u);
  restart();
  EXPECT_EQ(objects(), std::vector<std::string>{});
  EXPECT_EQ(facts().integrity, "ok");
  EXPECT_EQ(facts().rows["persons"], 2);
}

// A version-0 file whose own trigger loops at every insert: it is never migrated in place, so
// the restore does not run the trigger and finishes.
TEST_F(RestoreSource, AnOldFileIsNeverRunToMigrateIt) {
  std::string sql = version_one_sql() + "UPDATE schema_migrations SET version = 0;";
  sql += "CREATE TRIGGER spin BEFORE INSERT ON settings BEGIN "
         "  WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n) SELECT count(*) FROM n; END;";
  const std::string old = backup_with("version-zero.db", sql);
  EXPECT_EQ(app_.ok("restore_from_backup", {{"path", old}}), nullptr);
  EXPECT_EQ(facts(), seeded_);
  EXPECT_EQ(app_.ok("get_setting", {{"key", "reminder_lead_time_hours"}}), "24");
}

// Values a list cannot read and links to records that are not there are refused with the
// reason; the live database stays as it was.
TEST_F(RestoreSource, RefusesValuesAndLinksThatWouldBreakThePages) {
  const struct {
    std::string sql;
    std::string error;
  } cases[] = {
      {"UPDATE persons SET first_name = x'00ff';",
       "restore failed: the file holds a value of the wrong type in persons.first_name"},
      {"UPDATE companies SET number_of_employees = 'many';",
       "restore failed: the file holds a value of the wrong type in companies.number_of_employees"},
      {"PRAGMA foreign_keys = OFF; UPDATE persons SET current_company_id = 'no-such-company';",
       "restore failed: the file links to a missing record (persons -> companies)"},
      {"PRAGMA foreign_keys = OFF; INSERT INTO action_to_persons SELECT id, 'nobody' FROM actions;",
       "restore failed: the file links to a missing record (action_to_persons -> persons)"},
      {"PRAGMA ignore_check_constraints = ON; UPDATE companies SET priority = 9;",
       "restore failed: table companies: CHECK constraint failed: priority IS NULL OR (priority BETWEEN 1 AND 5)"},
  };
  int index = 0;
  for (const auto& c : cases) {
    const std::string file = backup_with("bad-" + std::to_string(++index) + ".db", c.sql);
    EXPECT_EQ(app_.fails("restore_from_backup", {{"path", file}}), c.error) << c.sql;
    EXPECT_EQ(facts(), seeded_);
  }
  expect_unchanged();
}

// The rows are what is restored, whatever the file's page size: a file of another page size
// than the live database's is restored, and so is a backup of the restored database.
TEST_F(RestoreSource, AFileOfAnotherPageSizeIsRestored) {
  const std::string backup = app_.ok("run_backup_now").get<std::string>();
  const fs::path resized = app_.root() / "resized.db";
  {
    auto connection = sqlite::Connection::open(backup);
    ASSERT_TRUE(connection && connection->execute("VACUUM INTO ?1", resized.string()));
    auto copy = sqlite::Connection::open(resized.string());
    ASSERT_TRUE(copy && copy->execute_batch("PRAGMA page_size = 1024; VACUUM;"));
  }
  create("create_person", {{"firstName", "Later"}, {"lastName", "Person"}});
  EXPECT_EQ(app_.ok("restore_from_backup", {{"path", resized.string()}}), nullptr);
  // A restore over a restore, from a backup of the restored database.
  const std::string again = app_.ok("run_backup_now").get<std::string>();
  create("create_person", {{"firstName", "Later"}, {"lastName", "Again"}});
  EXPECT_EQ(app_.ok("restore_from_backup", {{"path", again}}), nullptr);
  expect_unchanged();
}

// A side file of a restore that a crash cut short is removed at the next start.
TEST_F(RestoreSource, TheNextStartRemovesAnInterruptedRestoresSideFile) {
  const fs::path folder = state().db_path.parent_path();
  for (const char* name : {".lumevrin-restore.00a1b2c3.partial", ".lumevrin-restore.00a1b2c3.partial-journal"}) {
    std::ofstream(folder / name) << "left by a crash";
  }
  std::ofstream(folder / ".lumevrin-restore-notes.txt") << "not ours";
  restart();
  EXPECT_FALSE(fs::exists(folder / ".lumevrin-restore.00a1b2c3.partial"));
  EXPECT_FALSE(fs::exists(folder / ".lumevrin-restore.00a1b2c3.partial-journal"));
  EXPECT_TRUE(fs::exists(folder / ".lumevrin-restore-notes.txt"));
  EXPECT_EQ(facts(), seeded_);
}

// A byte copy of a database in WAL mode (as the old backups were) holds its latest commits in
// the -wal beside it: they are restored, and reading them leaves no -shm file, nor anything else,
// in the user's folder.
TEST_F(RestoreSource, TheLogBesideTheFileCountsAndNothingIsMadeBesideIt) {
  const fs::path folder = app_.root() / "copied";
  fs::create_directories(folder);
  const std::string source = backup_with("wal-source.db", "PRAGMA journal_mode = WAL;");
  {
    auto open = sqlite::Connection::open(source);
    ASSERT_TRUE(open && open->execute_batch("PRAGMA wal_autocheckpoint = 0;"
                                            "UPDATE persons SET last_name = 'FromTheLog';"));
    fs::copy_file(source, folder / "copy.db");
    fs::copy_file(source + "-wal", folder / "copy.db-wal");
  }
  ASSERT_GT(fs::file_size(folder / "copy.db-wal"), 0u);
  const auto entries = [&] { return std::set<fs::path>(fs::directory_iterator(folder), {}); };
  const auto before = entries();
  create("create_person", {{"firstName", "Later"}, {"lastName", "Person"}});

  EXPECT_EQ(app_.ok("restore_from_backup", {{"path", (folder / "copy.db").string()}}), nullptr);
  EXPECT_EQ(entries(), before);
  ASSERT_EQ(app_.ok("list_persons").size(), 1u);
  EXPECT_EQ(app_.ok("list_persons")[0]["lastName"], "FromTheLog");
  for (const auto& entry : fs::directory_iterator(state().db_path.parent_path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".lumevrin-restore")) << entry.path();
  }
  expect_unchanged();
}

// A backup that another SQLite program was writing when it was stopped has that write's undo
// in a -journal beside it, and some pages of the file already overwritten: SQLite reads the file
// with its journal rolled back, and so does the restore, from a copy, leaving the backup's two
// files as they were.
TEST_F(RestoreSource, ABackupWithAnUnfinishedJournalIsReadAsSQLiteReadsIt) {
  const std::string backup = backup_with("stopped.db", "SELECT 1;");
  const std::string journal = backup + "-journal";
  ASSERT_TRUE(testing::stopped_in_a_write(backup,
                                          "DELETE FROM persons; DELETE FROM companies;"
                                          "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 2000) "
                                          "INSERT INTO notes (id, entity_type, entity_id, content, created_at, updated_at) "
                                          "SELECT 'n' || v, 'person', 'p', hex(randomblob(200)), 't', 't' FROM n;"));
  const auto entries = [&] { return std::set<fs::path>(fs::directory_iterator(app_.root()), {}); };
  const auto before = entries();
  const std::string file_bytes = files::read_file_bytes(backup).value_or("(unreadable)");
  const std::string journal_bytes = files::read_file_bytes(journal).value_or("(unreadable)");
  create("create_person", {{"firstName", "Later"}, {"lastName", "Person"}});

  EXPECT_EQ(app_.ok("restore_from_backup", {{"path", backup}}), nullptr);
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(files::read_file_bytes(backup).value_or("(unreadable)"), file_bytes);
  EXPECT_EQ(files::read_file_bytes(journal).value_or("(unreadable)"), journal_bytes);
  expect_unchanged();

  // The same journal naming a file of the user as its super-journal is not rolled back.
  write_file("precious.txt", "the user's own file");
  {
    std::ofstream(journal, std::ios::binary | std::ios::app) << testing::super_journal_record(path("precious.txt"));
  }
  EXPECT_EQ(app_.fails("restore_from_backup", {{"path", backup}}),
            "restore failed: the file " + journal +
                " beside it is the unfinished journal of another program's write to several databases at once. "
                "Open the backup with that program to finish it, or choose another backup");
  EXPECT_EQ(files::read_file_bytes(path("precious.txt")).value_or("(gone)"), "the user's own file");
  expect_unchanged();
}

// The POSIX locks this process holds on the files of the database in use (SQLite's own), as
// the system lists them.
std::size_t locks_held_on(const fs::path& db_path) {
  std::set<ino_t> inodes;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    struct stat status {};
    if (::stat((db_path.native() + suffix).c_str(), &status) == 0) inodes.insert(status.st_ino);
  }
  std::ifstream listing("/proc/locks");
  std::size_t held = 0;
  for (std::string line; std::getline(listing, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, device;
    long pid = 0;
    fields >> number >> kind >> mode >> access >> pid >> device;
    const auto inode = device.substr(device.rfind(':') + 1);
    if (kind == "POSIX" && pid == ::getpid() && inodes.contains(std::stoull(inode))) ++held;
  }
  return held;
}

// Closing any descriptor of a file drops the process's POSIX locks on it, SQLite's included: the
// database in use, or one of its files, is known by its name and identity before anything
// opens it.
TEST_F(RestoreSource, TheDatabaseInUseIsRefusedBeforeItIsOpened) {
  const std::string db = state().db_path.string();
  const std::size_t held = locks_held_on(db);
  ASSERT_GT(held, 0u);
  for (const std::string& file : {db, db + "-wal", db + "-shm"}) {
    EXPECT_EQ(app_.fails("restore_from_backup", {{"path", file}}), "restore failed: the file is the database in use");
    // A closed descriptor would drop them all; a reader's lock on a slot of the -shm may come and go.
    EXPECT_GE(locks_held_on(db), held) << file;
  }
  expect_unchanged();
}

}  // namespace
}  // namespace lumevrin
