#include <filesystem>
#include <string>

#include "core/clock.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/replacing_file.hpp"
#include "data/export_target.hpp"
#include "data_safety/safety_fixture.hpp"
#include "support/file_size_limit.hpp"

namespace lumevrin {
namespace {

namespace fs = std::filesystem;

const std::string refused =
    "export failed: the target is one of the program's own files (its database, configuration, backups or "
    "attachments)";

class ExportTargets : public testing::SafetyTest {};

// Every name of the live database's files, reached directly, through a link, or not yet
// existing (-journal): an export there would truncate the database in place.
TEST_F(ExportTargets, NoExportWritesOverTheDatabaseInUse) {
  const std::string db = state().db_path.string();
  fs::create_symlink(db, path("link-to-database.json"));
  fs::create_hard_link(db, path("hard-link-to-database.json"));
  for (const std::string& target : {db, db + "-wal", db + "-shm", db + "-journal",
                                    path("link-to-database.json"), path("hard-link-to-database.json")}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(app_.fails("export_json", {{"path", target}}), refused);
    EXPECT_EQ(app_.fails("export_csv", {{"entity", "persons"}, {"path", target}}), refused);
    EXPECT_EQ(facts(), seeded_);
  }
  expect_unchanged();
}

// db_config.json (an export there sends the next start to the default database), the backups
// and the attachment store's copies, by their names or through a link to their folder.
TEST_F(ExportTargets, NoExportWritesOverTheProgramsOwnFiles) {
  ASSERT_EQ(app_.ok("set_custom_db_path", {{"path", path("data/crm.db")}}), nullptr);
  seeded_ = facts();
  const fs::path config = state().config_dir / "db_config.json";
  const std::string recorded = *files::read_file_bytes(config);
  const fs::path backup = app_.ok("run_backup_now").get<std::string>();
  const fs::path stored = app_.ok("list_attachments", {{"entityType", "person"}, {"entityId", person_}})[0]["storedPath"]
                              .get<std::string>();
  fs::create_directory_symlink(stored.parent_path(), path("store-link"));
  for (const fs::path& target : {config, backup, backup.parent_path() / "new.csv", stored,
                                 stored.parent_path() / "new.json", fs::path(path("store-link")) / "x.csv"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(app_.fails("export_json", {{"path", target.string()}}), refused);
    EXPECT_EQ(app_.fails("export_csv", {{"entity", "persons"}, {"path", target.string()}}), refused);
  }
  EXPECT_EQ(*files::read_file_bytes(config), recorded);
  EXPECT_EQ(*files::read_file_bytes(stored), "attached notes");
  EXPECT_FALSE(fs::exists(backup.parent_path() / "new.csv"));
  expect_unchanged();
  EXPECT_EQ(state().db_path, path("data/crm.db"));
}

// The target is judged where the file is really put: its folder is held from the open to the
// rename, and the name is checked again right before the rename.
TEST_F(ExportTargets, ATargetChangedDuringTheWriteCannotReachTheDatabase) {
  const fs::path db = state().db_path;
  const auto protect = data::program_files(state());
  fs::create_directory(path("exports"));
  {
    // The export's folder swapped for a link to the database's folder, under the database's name.
    auto file = files::ReplacingFile::create(path("exports") + "/" + db.filename().string(), &protect);
    ASSERT_TRUE(file.has_value());
    ASSERT_TRUE(file->write("export").has_value());
    fs::rename(path("exports"), path("exports-moved"));
    fs::create_directory_symlink(db.parent_path(), path("exports"));
    EXPECT_TRUE(file->commit().has_value());
    EXPECT_EQ(*files::read_file_bytes(path("exports-moved") + "/" + db.filename().string()), "export");
  }
  {
    // The name itself turned into another name of the database.
    auto file = files::ReplacingFile::create(path("exports-moved/late.json"), &protect);
    ASSERT_TRUE(file.has_value());
    fs::create_hard_link(db, path("exports-moved/late.json"));
    EXPECT_EQ(file->commit().error().display(), refused);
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
  EXPECT_EQ(*files::read_file_bytes(path("exports/dump.json")), "the last good export");

  EXPECT_EQ(app_.ok("export_json", {{"path", path("exports/latest.json")}}), path("exports/latest.json"));
  EXPECT_TRUE(fs::is_symlink(path("exports/latest.json")));
  EXPECT_TRUE(files::read_file_bytes(path("exports/dump.json"))->starts_with("{\n  \"persons\": ["));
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
