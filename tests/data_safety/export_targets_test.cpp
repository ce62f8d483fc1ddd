#include <filesystem>
#include <string>

#include "core/clock.hpp"
#include "core/file_io.hpp"
#include "data_safety/safety_fixture.hpp"
#include "support/file_size_limit.hpp"

namespace lumevrin {
namespace {

namespace fs = std::filesystem;

class ExportTargets : public testing::SafetyTest {};

// Every name of the live database's files, reached directly, through a link, or not yet
// existing (-journal): an export there would truncate the database in place.
TEST_F(ExportTargets, NoExportWritesOverTheDatabaseInUse) {
  const std::string db = state().db_path.string();
  fs::create_symlink(db, path("link-to-database.json"));
  const std::string refused = "export failed: the target is the database in use or one of its files";
  for (const std::string& target : {db, db + "-wal", db + "-shm", db + "-journal", path("link-to-database.json")}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(app_.fails("export_json", {{"path", target}}), refused);
    EXPECT_EQ(app_.fails("export_csv", {{"entity", "persons"}, {"path", target}}), refused);
    EXPECT_EQ(facts(), seeded_);
  }
  expect_unchanged();
}

// The file appears whole or not at all: a failing export leaves the previous one, a link keeps
// pointing at the replaced file, and no temporary file stays behind.
TEST_F(ExportTargets, AnExportReplacesItsTargetOnlyWhenWhole) {
  write_file("exports/dump.json", "the last good export");
  fs::create_symlink(path("exports/dump.json"), path("exports/latest.json"));
  {
    testing::FileSizeLimit full_disk(64);
    EXPECT_EQ(app_.fails("export_json", {{"path", path("exports/latest.json")}}), "io: File too large (os error 27)");
    EXPECT_EQ(app_.fails("export_csv", {{"entity", "persons"}, {"path", path("exports/dump.json")}}),
              "io: File too large (os error 27)");
  }
  EXPECT_EQ(*read_file_bytes(path("exports/dump.json")), "the last good export");

  EXPECT_EQ(app_.ok("export_json", {{"path", path("exports/latest.json")}}), path("exports/latest.json"));
  EXPECT_TRUE(fs::is_symlink(path("exports/latest.json")));
  EXPECT_TRUE(read_file_bytes(path("exports/dump.json"))->starts_with("{\n  \"persons\": ["));
  EXPECT_EQ(std::distance(fs::directory_iterator(path("exports")), {}), 2);
  expect_unchanged();
}

// A backups folder linked back to the database's own folder puts the database among the
// backups; retention must not count it, whatever its name.
TEST_F(ExportTargets, BackupsNeverReplaceNorDeleteTheDatabaseInUse) {
  // Every backup of this test has the same name.
  set_clock_for_testing([] { return std::chrono::system_clock::from_time_t(1736839805); });
  const fs::path data = app_.root() / "data";
  const fs::path database = data / "lumevrin-20200101-000000.db";
  ASSERT_EQ(app_.ok("set_custom_db_path", {{"path", database.string()}}), nullptr);
  fs::create_directory_symlink(data, data / "backups");
  app_.ok("set_setting", {{"key", "backup_keep"}, {"value", "1"}});
  seeded_ = facts();

  const fs::path backup = app_.ok("run_backup_now").get<std::string>();
  EXPECT_TRUE(fs::exists(backup));
  EXPECT_TRUE(fs::exists(database));
  expect_unchanged();
  EXPECT_EQ(state().db_path, database);

  // The database named as the backup the next call makes.
  const fs::path clashing = data / backup.filename();
  fs::remove(clashing);
  ASSERT_EQ(app_.ok("set_custom_db_path", {{"path", clashing.string()}}), nullptr);
  EXPECT_EQ(app_.fails("run_backup_now"), "backup failed: the backup would replace the database in use");
  expect_unchanged();
  reset_clock_for_testing();
}

}  // namespace
}  // namespace lumevrin
