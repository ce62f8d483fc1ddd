#include "backup_fixture.hpp"

#include <sys/file.h>

#include "core/files/regular_file.hpp"
#include "data/backups.hpp"
#include "recorded_renames_and_syncs.hpp"
#include "support/poison.hpp"

namespace lumevrin {
namespace {

using testing::BackupTest;
using testing::kPinnedName;
using testing::names_in;
using testing::write_file_bytes;

using Backups = BackupTest;

TEST_F(Backups, FirstStartTakesOneBackupBesideTheDatabase) {
  AppState& state = start();
  EXPECT_EQ(names_in(backups()), std::vector<std::string>{kPinnedName});

  const auto backup = backups() / kPinnedName;
  testing::set_modified(backup, testing::kPinnedTime + 60);
  const Reply listed = app.call("list_backups");
  ASSERT_TRUE(listed.has_value()) << listed.error();
  EXPECT_EQ(*listed, R"([{"name":"lumevrin-20250114-093005.db","path":")" + backup.string() +
                         R"(","sizeBytes":)" + std::to_string(std::filesystem::file_size(backup)) +
                         R"(,"modified":"2025-01-14T09:31:05"}])");

  // A whole database of its own, without a log that it would need beside it.
  auto copy = sqlite::Connection::open(backup.string());
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(testing::single_text(*copy, "PRAGMA journal_mode"), "delete");
  EXPECT_EQ(testing::single_text(*copy, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(state.db_path.parent_path(), backups().parent_path());
}

TEST_F(Backups, RunBackupNowAddsOneAndAnswersItsPath) {
  start();
  pin_clock(testing::kPinnedTime + 1);
  EXPECT_EQ(app.ok("run_backup_now"), (backups() / "lumevrin-20250114-093006.db").string());
  // Within the same second the later copy takes the name of the earlier one.
  EXPECT_EQ(app.ok("run_backup_now"), (backups() / "lumevrin-20250114-093006.db").string());
  EXPECT_EQ(names_in(backups()), (std::vector<std::string>{kPinnedName, "lumevrin-20250114-093006.db"}));
}

// The new backup may have taken an older one's name, of the same second: until the folder is
// synced, a power cut can bring back the older file's entry, or leave neither.
TEST_F(Backups, TheFolderIsSyncedOnceTheBackupHasItsName) {
  start();
  testing::RecordedRenamesAndSyncs recorded;
  app.ok("run_backup_now");
  const auto events = recorded.events();
  const auto folder = std::filesystem::canonical(backups());
  const auto renamed = std::find(events.begin(), events.end(), "rename " + (folder / kPinnedName).string());
  const bool synced_after = std::find(renamed, events.end(), "sync folder " + folder.string()) != events.end();
  EXPECT_TRUE(renamed != events.end() && synced_after) << ::testing::PrintToString(events);
}

// A reader on an older snapshot keeps a checkpoint from folding the log into the file; the
// backup must still hold every commit.
TEST_F(Backups, HoldsEveryCommitWhileAnotherConnectionReads) {
  AppState& state = app.open();
  testing::add_marker(state, "a");
  auto reader = sqlite::Connection::open(state.db_path.string());
  ASSERT_TRUE(reader.has_value());
  testing::execute(*reader, "BEGIN; SELECT count(*) FROM settings;");
  testing::add_marker(state, "b");
  testing::add_marker(state, "c");

  const auto answered = app.ok("run_backup_now");
  testing::execute(*reader, "COMMIT");
  auto copy = sqlite::Connection::open(answered.get<std::string>());
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(testing::markers(*copy), "a b c");
}

struct BackupFault {
  const char* name;
  void (*arrange)(const std::filesystem::path& backups);
  const char* error;
};

// A backup that cannot be written adds nothing to the folder, and never stops a start.
TEST_F(Backups, FailedBackupAddsNothingAndTheStartGoesOn) {
  const BackupFault faults[] = {
      {"backups is a file", [](const auto& folder) { write_file_bytes(folder, "x"); }, "io: Not a directory (os error 20)"},
      {"copy cannot take its name",
       [](const auto& folder) { write_file_bytes(folder / kPinnedName / "inside", "x"); },
       "io: Is a directory (os error 21)"},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    app.manage(nullptr);
    const auto folder = *app.config_dir() / "backups";
    std::filesystem::remove_all(folder);
    fault.arrange(folder);
    const auto arranged = names_in(folder);
    start();
    EXPECT_EQ(app.fails("run_backup_now"), fault.error);
    EXPECT_EQ(names_in(folder), arranged);
  }
}

// Each backup writes a file of its own: another backup's copy in progress, under the name
// every backup once shared, is neither removed nor written into.
TEST_F(Backups, ACopyInProgressBesideItIsLeftAlone) {
  app.open();
  const auto folder = backups();
  std::filesystem::create_directories(folder);
  write_file_bytes(folder / ".lumevrin-backup.partial", "another backup's copy");
  std::filesystem::create_directory(folder / ".lumevrin-backup.0000beef.partial");
  const auto arranged = names_in(folder);
  const std::string written = app.ok("run_backup_now").get<std::string>();
  EXPECT_EQ(*files::read_file_bytes(folder / ".lumevrin-backup.partial"), "another backup's copy");
  auto names = names_in(folder);
  EXPECT_EQ(names.size(), arranged.size() + 1);
  EXPECT_TRUE(std::filesystem::exists(written));
}

// A backup cut short (the program killed half-way) leaves its copy and the copy's journal
// under the temporary name; the next start removes them. Nothing else goes: not another name, a
// link or a folder under such a name, a user's file whose name only looks like one (other
// digits), nor the copy of a backup still being written (by a program on another database of
// the same folder).
TEST_F(Backups, TheNextStartRemovesACopyCutShort) {
  start();
  const auto folder = backups();
  for (const char* name : {".lumevrin-backup.0badcafe.partial", ".lumevrin-backup.0badcafe.partial-journal",
                           ".lumevrin-backup.00c0ffee.partial", ".lumevrin-backup-notes.txt",
                           ".lumevrin-backup.cafe.partial", ".lumevrin-backup.0BADCAFE.partial",
                           ".lumevrin-backup.0badcafe0.partial"}) {
    write_file_bytes(folder / name, "written before the start");
  }
  write_file_bytes(app.root() / "elsewhere.db", "a file of the user");
  std::filesystem::create_symlink(app.root() / "elsewhere.db", folder / ".lumevrin-backup.0000feed.partial");
  std::filesystem::create_directory(folder / ".lumevrin-backup.0000beef.partial");
  files::FileDescriptor in_use(::open((folder / ".lumevrin-backup.00c0ffee.partial").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_EQ(::flock(in_use.get(), LOCK_EX), 0);

  restart();
  EXPECT_FALSE(std::filesystem::exists(folder / ".lumevrin-backup.0badcafe.partial"));
  EXPECT_FALSE(std::filesystem::exists(folder / ".lumevrin-backup.0badcafe.partial-journal"));
  EXPECT_TRUE(std::filesystem::exists(folder / ".lumevrin-backup.00c0ffee.partial"));
  for (const char* name : {".lumevrin-backup-notes.txt", ".lumevrin-backup.cafe.partial",
                           ".lumevrin-backup.0BADCAFE.partial", ".lumevrin-backup.0badcafe0.partial"}) {
    EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(folder / ".lumevrin-backup.0000feed.partial"));
  EXPECT_EQ(testing::read_text(app.root() / "elsewhere.db"), "a file of the user");
  EXPECT_TRUE(std::filesystem::is_directory(folder / ".lumevrin-backup.0000beef.partial"));
  EXPECT_EQ(testing::single_text(**lock_db(*app.state()), "PRAGMA integrity_check"), "ok");
}

TEST_F(Backups, ListIsNewestModificationFirstAndSkipsOtherNames) {
  app.open();
  const auto folder = backups();
  // Copied in later under an older name: the list goes by time, not by name.
  write_file_bytes(folder / "lumevrin-20250101-000000.db", "a");
  write_file_bytes(folder / "lumevrin-20250102-000000.db", "bb");
  write_file_bytes(folder / "lumevrin-20241231-000000.db", "ccc");
  write_file_bytes(folder / "lumevrin-notes.txt", "f");
  write_file_bytes(folder / "Lumevrin-20250103-000000.db", "d");
  write_file_bytes(folder / "other.db", "e");
  std::filesystem::create_symlink(folder / "missing", folder / "lumevrin-20250104-000000.db");
  testing::set_modified(folder / "lumevrin-20250101-000000.db", 1735700000);
  testing::set_modified(folder / "lumevrin-20250102-000000.db", 1735600000);
  testing::set_modified(folder / "lumevrin-20241231-000000.db", 1735500000);

  const nlohmann::json listed = app.ok("list_backups");
  std::vector<std::string> names;
  for (const auto& backup : listed) names.push_back(backup["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"lumevrin-20250101-000000.db", "lumevrin-20250102-000000.db",
                                             "lumevrin-20241231-000000.db"}));
  EXPECT_EQ(listed[0]["modified"], "2025-01-01T04:53:20");
  EXPECT_EQ(listed[2]["sizeBytes"], 3);
  EXPECT_EQ(listed[2]["path"], (folder / "lumevrin-20241231-000000.db").string());
}

TEST_F(Backups, ListWithoutFolderIsEmptyAndCreatesNothing) {
  app.open();
  EXPECT_EQ(app.ok("list_backups"), nlohmann::json::array());
  EXPECT_FALSE(std::filesystem::exists(backups()));
  write_file_bytes(backups(), "not a folder");
  EXPECT_EQ(app.fails("list_backups"), "io: Not a directory (os error 20)");
}

TEST_F(Backups, PoisonedLockTouchesNoDatabaseButTheListStillAnswers) {
  AppState& state = start();
  const auto backup = (backups() / kPinnedName).string();
  testing::poison(state.db);
  EXPECT_EQ(app.fails("run_backup_now"), "db lock poisoned");
  EXPECT_EQ(app.fails("restore_from_backup", {{"path", backup}}), "db lock poisoned");
  EXPECT_EQ(app.ok("list_backups").size(), 1u);
}

}  // namespace
}  // namespace lumevrin
