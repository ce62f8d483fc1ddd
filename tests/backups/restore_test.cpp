#include "backup_fixture.hpp"

namespace lumevrin {
namespace {

using testing::BackupTest;
using testing::add_marker;
using testing::markers;
using testing::names_in;

using Restore = BackupTest;

std::filesystem::path byte_copy_of_live_database(AppState& state, const std::filesystem::path& folder) {
  testing::execute(state, "PRAGMA wal_checkpoint(FULL);");
  const auto copy = folder / "lumevrin-20240101-000000.db";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(state.db_path, copy);
  return copy;
}

// Both kinds of file found in a backup folder: the program's own backups, and the byte copies
// of the WAL database that earlier versions made. Restoring leaves nothing beside them.
TEST_F(Restore, EarlierBackupIsTheDataAfterARestart) {
  for (const bool byte_copy : {false, true}) {
    SCOPED_TRACE(byte_copy ? "byte copy" : "backup");
    app.manage(nullptr);
    std::filesystem::remove_all(*app.config_dir());
    AppState& state = app.open();
    add_marker(state, "before");
    const std::filesystem::path backup =
        byte_copy ? byte_copy_of_live_database(state, app.root() / "old")
                  : std::filesystem::path(app.ok("run_backup_now").get<std::string>());
    add_marker(state, "after");

    EXPECT_EQ(app.ok("restore_from_backup", {{"path", backup.string()}}), nullptr);
    EXPECT_EQ(markers(state), "before");
    // Writes before the restart land on the restored data, not on the replaced one.
    add_marker(state, "later");
    EXPECT_EQ(names_in(backup.parent_path()), std::vector<std::string>{backup.filename().string()});

    AppState& restarted = restart();
    EXPECT_EQ(markers(restarted), "before later");
    EXPECT_EQ(testing::single_text(**lock_db(restarted), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(testing::single_text(**lock_db(restarted), "PRAGMA journal_mode"), "wal");
  }
}

TEST_F(Restore, RefusesWhatIsNoBackupAndKeepsTheDatabase) {
  AppState& state = app.open();
  add_marker(state, "kept");
  testing::write_file_bytes(app.root() / "notes.txt", "These are not the records you are looking for.");
  testing::write_file_bytes(app.root() / "empty.db", "");
  std::filesystem::create_directories(app.root() / "folder.db");
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {app.root() / "notes.txt", "restore failed: file is not a database"},
      {app.root() / "empty.db", "restore failed: file is not a database"},
      {app.root() / "folder.db", "restore failed: Is a directory (os error 21)"},
      {state.db_path, "restore failed: the file is the database in use"},
      {app.root() / "missing.db", "backup file not found"},
  };
  for (const auto& [path, error] : cases) {
    EXPECT_EQ(app.fails("restore_from_backup", {{"path", path.string()}}), error);
    EXPECT_EQ(markers(state), "kept");
  }
  AppState& restarted = restart();
  EXPECT_EQ(markers(restarted), "kept");
  EXPECT_EQ(testing::single_text(**lock_db(restarted), "PRAGMA integrity_check"), "ok");
}

// The pages are copied in under the database's write lock. While another connection holds it
// past the connection's busy wait (5 s), the restore says it failed and the records stay.
TEST_F(Restore, FailsAndKeepsTheRecordsWhileAnotherConnectionWrites) {
  AppState& state = app.open();
  add_marker(state, "before");
  const std::string backup = app.ok("run_backup_now").get<std::string>();
  add_marker(state, "kept");
  {
    auto writer = sqlite::Connection::open(state.db_path.string());
    ASSERT_TRUE(writer && writer->execute_batch("BEGIN IMMEDIATE;"));
    EXPECT_EQ(app.fails("restore_from_backup", {{"path", backup}}), "restore failed: database is locked");
  }
  EXPECT_EQ(markers(state), "before kept");
  AppState& restarted = restart();
  EXPECT_EQ(markers(restarted), "before kept");
  EXPECT_EQ(testing::single_text(**lock_db(restarted), "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace lumevrin
