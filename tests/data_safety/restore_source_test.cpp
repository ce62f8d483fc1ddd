#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/sqlite/statement_helpers.hpp"
#include "core/sqlite/connection.hpp"
#include "data_safety/safety_fixture.hpp"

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

// Files with this program's table names and version but other columns: restored as they were,
// they replaced the live data and only then failed, and the program no longer started. They are
// migrated and checked aside, and the live database never sees them.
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

}  // namespace
}  // namespace lumevrin
