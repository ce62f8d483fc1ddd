#include "backup_fixture.hpp"

#include <atomic>
#include <csignal>
#include <thread>
#include <sys/stat.h>

#include "core/database/open_database.hpp"
#include "support/child_process.hpp"
#include "support/file_size_limit.hpp"
#include "support/other_file_system.hpp"

namespace lumevrin {
namespace {

using testing::BackupTest;
using testing::kPinnedName;
using testing::names_in;
using testing::read_text;
using testing::write_file_bytes;

using LegacyBackups = BackupTest;

// A database moved there earlier: the start opens it and never makes one at a recorded place.
void use_database_at(testing::TestApp& app, const std::filesystem::path& db_path) {
  write_file_bytes(db_path, "");
  write_file_bytes(*app.config_dir() / "db_config.json", R"({"custom_db_path": ")" + db_path.string() + R"("})");
}

TEST_F(LegacyBackups, DefaultLocationMovesNothing) {
  write_file_bytes(*app.config_dir() / "backups" / "lumevrin-20240101-120000.db", "old");
  start();
  EXPECT_EQ(names_in(backups()), (std::vector<std::string>{"lumevrin-20240101-120000.db", kPinnedName}));
}

TEST_F(LegacyBackups, CustomLocationTakesOverTheDbFilesNotYetThere) {
  const auto legacy = *app.config_dir() / "backups";
  const auto current = app.root() / "custom" / "backups";
  use_database_at(app, app.root() / "custom" / "crm.db");
  write_file_bytes(legacy / "lumevrin-20240101-120000.db", "moves");
  write_file_bytes(legacy / "lumevrin-20240202-120000.db", "stays in the old folder");
  write_file_bytes(current / "lumevrin-20240202-120000.db", "already here");
  write_file_bytes(legacy / "notes.txt", "not a backup");
  write_file_bytes(legacy / "OLD.DB", "extension test is exact");

  start();
  EXPECT_EQ(names_in(legacy), (std::vector<std::string>{"OLD.DB", "lumevrin-20240202-120000.db", "notes.txt"}));
  EXPECT_EQ(names_in(current), (std::vector<std::string>{"lumevrin-20240101-120000.db", "lumevrin-20240202-120000.db",
                                                         kPinnedName}));
  EXPECT_EQ(read_text(current / "lumevrin-20240101-120000.db"), "moves");
  EXPECT_EQ(read_text(current / "lumevrin-20240202-120000.db"), "already here");
}

// A database kept in the old backups folder is the one in use: it stays, and so does its data.
TEST_F(LegacyBackups, NeverMovesTheDatabaseInUse) {
  const auto legacy = *app.config_dir() / "backups";
  std::filesystem::create_directories(legacy);
  use_database_at(app, legacy / "crm.db");
  AppState& first = start();
  testing::add_marker(first, "kept");
  write_file_bytes(legacy / "lumevrin-20240101-120000.db", "moves");

  AppState& restarted = restart();
  EXPECT_EQ(restarted.db_path, legacy / "crm.db");
  EXPECT_EQ(testing::markers(restarted), "kept");
  EXPECT_EQ(names_in(legacy / "backups"), (std::vector<std::string>{"lumevrin-20240101-120000.db", kPinnedName}));
  EXPECT_TRUE(std::filesystem::exists(legacy / "crm.db"));
}

// A backup a user opened in another tool that then crashed: its latest commits are in a -wal
// beside it (or a -journal holds the pages to put back). Moved without it, the backup lost those
// commits (or opened half-written). It stays in the old folder with its companion, whole, on the
// same file system as on another.
TEST_F(LegacyBackups, ABackupWithItsLogBesideItStaysThereWithIt) {
  const auto legacy = *app.config_dir() / "backups";
  const auto written_by_a_tool = app.root() / "tool" / "lumevrin-20240101-120000.db";
  std::filesystem::create_directories(written_by_a_tool.parent_path());
  auto tool = database::open_database(written_by_a_tool.string());
  ASSERT_TRUE(tool.has_value()) << tool.error().display();
  testing::execute(*tool, "PRAGMA wal_autocheckpoint = 0; INSERT INTO settings (key, value) VALUES ('marker a', 'a');");
  std::vector<std::filesystem::path> places{app.root() / "custom"};
  auto other_disk = testing::folder_on_another_file_system();
  if (other_disk) places.push_back((*other_disk)->path());
  for (const auto& place : places) {
    SCOPED_TRACE(place);
    std::filesystem::remove_all(legacy);
    std::filesystem::create_directories(legacy);
    // The tool's files as its crash left them: the commit is in the -wal only.
    for (const char* suffix : {"", "-wal"}) {
      std::filesystem::copy_file(written_by_a_tool.string() + suffix,
                                 (legacy / written_by_a_tool.filename()).string() + suffix);
    }
    app.manage(nullptr);
    use_database_at(app, place / "crm.db");
    start();

    EXPECT_EQ(names_in(legacy), (std::vector<std::string>{"lumevrin-20240101-120000.db",
                                                          "lumevrin-20240101-120000.db-wal"}));
    EXPECT_EQ(names_in(place / "backups"), std::vector<std::string>{kPinnedName});
    auto kept = sqlite::Connection::open((legacy / written_by_a_tool.filename()).string(), sqlite::IfMissing::fail);
    ASSERT_TRUE(kept.has_value()) << kept.error().display();
    EXPECT_EQ(testing::markers(*kept), "a");
    EXPECT_EQ(testing::single_text(*kept, "PRAGMA integrity_check"), "ok");
  }
  if (!other_disk) GTEST_SKIP() << "checked on one file system only; " << other_disk.error();
}

// An older installation's backup: a database of the program with its persons, as a backup
// holds it (no write-ahead log).
void write_backup_of_persons(const std::filesystem::path& file, int persons) {
  std::filesystem::create_directories(file.parent_path());
  auto db = database::open_database(file.string());
  ASSERT_TRUE(db.has_value()) << db.error().display();
  testing::execute(*db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(persons) +
                            ") INSERT INTO persons (id, first_name, last_name, additional_information, created_at, "
                            "updated_at) SELECT 'p' || i, 'Ada', 'Person ' || i, hex(randomblob(400)), "
                            "'2024-01-01T00:00:00Z', '2024-01-01T00:00:00Z' FROM n; PRAGMA journal_mode = DELETE;");
}

// The text of the first column of `sql`'s first row, or why there is none.
std::string first_text(sqlite::Connection& db, const std::string& sql) {
  auto statement = db.prepare(sql);
  if (!statement) return statement.error().display();
  auto row = statement->step();
  if (!row || !*row) return "no row";
  auto text = statement->text(0);
  return text ? *text : text.error().display();
}

void expect_whole_backup(const std::filesystem::path& file, const std::string& original_bytes, int persons) {
  const std::string bytes = read_text(file);
  EXPECT_TRUE(bytes == original_bytes) << file << " holds " << bytes.size() << " of " << original_bytes.size()
                                       << " bytes, or others";
  auto db = sqlite::Connection::open(file.string(), sqlite::IfMissing::fail);
  ASSERT_TRUE(db.has_value()) << db.error().display();
  EXPECT_EQ(first_text(*db, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(first_text(*db, "SELECT count(*) || '' FROM persons"), std::to_string(persons));
}

// The database on another file system than the configuration folder, so the old folder's
// backups cannot be renamed there (EXDEV) and are copied: /dev/shm is a memory file system.
class LegacyBackupsElsewhere : public BackupTest {
 protected:
  static constexpr const char* kOldName = "lumevrin-20240101-120000.db";
  static constexpr std::time_t kOldTime = 1704106800;  // 2024-01-01T11:00:00Z
  static constexpr int kPersons = 3000;  // about 2.7 MB
  // Room for a part of the copy, at no multiple of a page or of a buffer.
  static constexpr rlim_t kRoomForPart = 1'000'000 + 1'234;

  void SetUp() override {
    BackupTest::SetUp();
    auto other_disk = testing::folder_on_another_file_system();
    if (!other_disk) GTEST_SKIP() << other_disk.error();
    other_disk_ = std::move(*other_disk);
    use_database_at(app, *other_disk_ / "crm.db");
    write_backup_of_persons(original(), kPersons);
    testing::set_modified(original(), kOldTime);
    original_bytes_ = read_text(original());
    ASSERT_GT(original_bytes_.size(), 2 * kRoomForPart);
  }

  std::filesystem::path original() { return *app.config_dir() / "backups" / kOldName; }
  std::filesystem::path moved() { return *other_disk_ / "backups" / kOldName; }
  std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (const auto& backup : app.ok("list_backups")) names.push_back(backup["name"]);
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<testing::TempDir> other_disk_;
  std::string original_bytes_;
};

// Something writing into an old backup while it is copied to the other disk (a tool that has
// it open): the copy may hold part of the old content and part of the new, and removing the
// original lost every write after the copy. A file that changes during its copy stays where it
// is, and no copy of it is named; the others move.
TEST_F(LegacyBackupsElsewhere, AFileWrittenIntoDuringItsCopyStaysWhereItIs) {
  const auto busy = original().parent_path() / "lumevrin-20240202-120000.db";
  write_file_bytes(busy, std::string(std::size_t{64} << 20, 'a'));  // long enough to copy for a clock tick
  AppState& state = app.open();
  std::atomic<bool> written{false};
  std::atomic<bool> done{false};
  std::thread tool([&] {
    files::FileDescriptor file(::open(busy.c_str(), O_WRONLY | O_CLOEXEC));
    for (char byte = 'b'; !done; byte = byte == 'z' ? 'b' : static_cast<char>(byte + 1)) {
      ASSERT_EQ(::pwrite(file.get(), &byte, 1, 1 << 20), 1);
      written = true;
    }
  });
  while (!written) std::this_thread::yield();
  (void)data::migrate_legacy_backups(app, state);
  done = true;
  tool.join();

  ASSERT_TRUE(std::filesystem::exists(busy));
  EXPECT_EQ(std::filesystem::file_size(busy), std::size_t{64} << 20);
  EXPECT_EQ(names_in(moved().parent_path()), std::vector<std::string>{kOldName});
  expect_whole_backup(moved(), original_bytes_, kPersons);
}

struct CopyWay {
  const char* what;
  bool kernel_copy;
};

class CutLegacyCopy : public LegacyBackupsElsewhere, public ::testing::WithParamInterface<CopyWay> {};

// A disk that fills part-way through the copy: the copy is dropped, the original stays whole
// where it was, nothing is listed, and the next start with room moves it. Without the kernel's
// copy, the write that fills the disk is first cut short, then refused: the path on which a
// library copy stopped and reported success, and the original was removed.
TEST_P(CutLegacyCopy, LeavesTheOriginalWholeAndMovesItAtTheNextStart) {
  AppState& state = app.open();
  const int ended = testing::in_child([&] {
    if (!GetParam().kernel_copy && !testing::refuse_kernel_copies()) ::_exit(2);
    testing::FileSizeLimit disk_fills(kRoomForPart);
    (void)data::migrate_legacy_backups(app, state);
  });
  ASSERT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << ended;

  expect_whole_backup(original(), original_bytes_, kPersons);
  EXPECT_EQ(names_in(moved().parent_path()), std::vector<std::string>{});
  EXPECT_EQ(listed(), std::vector<std::string>{});

  restart();
  EXPECT_FALSE(std::filesystem::exists(original()));
  expect_whole_backup(moved(), original_bytes_, kPersons);
  EXPECT_EQ(listed(), (std::vector<std::string>{kOldName, kPinnedName}));
  // Moved, not made now: it keeps the time the list shows it by.
  struct stat status {};
  ASSERT_EQ(::stat(moved().c_str(), &status), 0);
  EXPECT_EQ(status.st_mtime, kOldTime);
}

INSTANTIATE_TEST_SUITE_P(CopyWays, CutLegacyCopy,
                         ::testing::Values(CopyWay{"KernelCopy", true}, CopyWay{"ReadAndWrite", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The program killed in the middle of the copy (the file-size limit's own signal ends the child
// at a known byte of a write, as a kill would): what it left is not listed (retention goes by
// the same name test), the next start removes it and moves the backup whole.
TEST_F(LegacyBackupsElsewhere, CopyKilledMidwayIsRemovedAndMovedAgainAtTheNextStart) {
  AppState& state = app.open();
  const int ended = testing::in_child([&] {
    const rlimit room{kRoomForPart, kRoomForPart};
    ::setrlimit(RLIMIT_FSIZE, &room);
    (void)data::migrate_legacy_backups(app, state);
  });
  ASSERT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGXFSZ) << ended;
  ASSERT_EQ(names_in(moved().parent_path()).size(), 1u);
  EXPECT_EQ(listed(), std::vector<std::string>{});
  expect_whole_backup(original(), original_bytes_, kPersons);

  restart();
  EXPECT_FALSE(std::filesystem::exists(original()));
  expect_whole_backup(moved(), original_bytes_, kPersons);
  EXPECT_EQ(names_in(moved().parent_path()), (std::vector<std::string>{kOldName, kPinnedName}));
}

}  // namespace
}  // namespace lumevrin
