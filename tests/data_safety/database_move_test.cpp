#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <linux/magic.h>
#include <sys/vfs.h>

#include "core/db_config.hpp"
#include "core/files/regular_file.hpp"
#include "core/sqlite/connection.hpp"
#include "data_safety/safety_fixture.hpp"

namespace lumevrin {
namespace {

namespace fs = std::filesystem;

class DatabaseMove : public testing::SafetyTest {
 protected:
  // Opens the attachment through the command, as the page does, and answers the content of
  // the file the opener was handed.
  std::string open_attachment() {
    app_.recording_opener().opened.clear();
    EXPECT_EQ(app_.ok("open_attachment", {{"id", attachment_}}), nullptr);
    if (app_.recording_opener().opened.size() != 1) return "(not opened)";
    auto content = files::read_file_bytes(app_.recording_opener().opened.front());
    return content ? *content : "(unreadable)";
  }

  std::int64_t persons_named(const fs::path& database, const std::string& last_name) {
    auto connection = sqlite::Connection::open(database.string());
    auto statement = connection->prepare("SELECT COUNT(*) FROM persons WHERE last_name = ?1");
    EXPECT_TRUE(statement && statement->bind_all(last_name) && *statement->step());
    return *statement->int64(0);
  }
};

// The copy is taken under the lock and the program works on it at once: a record written after
// the move is in the database the next start opens, and the attachments came along.
TEST_F(DatabaseMove, NothingWrittenAfterTheMoveIsLost) {
  const fs::path old_file = state().db_path;
  const fs::path target = app_.root() / "moved" / "crm.db";
  ASSERT_EQ(app_.ok("set_custom_db_path", {{"path", target.string()}}), nullptr);
  EXPECT_EQ(app_.ok("get_db_path"), target.string());
  EXPECT_EQ(app_.ok("get_custom_db_path"), target.string());

  create("create_person", {{"firstName", "Written"}, {"lastName", "AfterTheMove"}});
  EXPECT_EQ(open_attachment(), "attached notes");
  EXPECT_TRUE(app_.recording_opener().opened.front().starts_with((target.parent_path() / "attachments").string()));
  // The old file and its store stay as they were.
  EXPECT_EQ(persons_named(old_file, "AfterTheMove"), 0);
  EXPECT_EQ(persons_named(old_file, "Lovelace"), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(old_file.parent_path() / "attachments"), {}), 1);

  AppState& restarted = restart();
  EXPECT_EQ(restarted.db_path, target);
  EXPECT_EQ(persons_named(target, "AfterTheMove"), 1);
  EXPECT_EQ(open_attachment(), "attached notes");
  EXPECT_EQ(facts().integrity, "ok");
  EXPECT_EQ(facts().rows["persons"], seeded_.rows["persons"] + 1);
}

// A file already at the target is someone's data; a stale -wal or -journal beside it would be
// replayed into the copy; the live database's own files are no target.
TEST_F(DatabaseMove, RefusedMovesChangeNothing) {
  const std::string db = state().db_path.string();
  write_file("occupied.db", "a second database");
  write_file("stale.db-wal", "an old log");
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {path("occupied.db"), "copy database file: a file already exists at " + path("occupied.db")},
      {path("stale.db"), "copy database file: a file already exists at " + path("stale.db-wal")},
      {db + "-wal", "copy database file: the target is a file of the database in use"},
      {db + "-journal", "copy database file: the target is a file of the database in use"},
      // Another name of the file in use would be opened next time without its -wal file.
      {path("hard-link.db"), "copy database file: the target is the database in use under another name"},
      {path("symbolic-link.db"), "copy database file: the target is the database in use under another name"},
      // Recorded as it is, it would name another file once started from another folder.
      {"relative/crm.db", "the database location must be an absolute path: relative/crm.db"},
  };
  fs::create_hard_link(db, path("hard-link.db"));
  fs::create_symlink(db, path("symbolic-link.db"));
  for (const auto& c : cases) {
    EXPECT_EQ(app_.fails("set_custom_db_path", {{"path", c.path}}), c.error);
    EXPECT_EQ(app_.ok("get_db_path"), db);
    EXPECT_EQ(app_.ok("get_custom_db_path"), nullptr);
    EXPECT_EQ(facts(), seeded_);
  }
  EXPECT_EQ(*files::read_file_bytes(path("occupied.db")), "a second database");
  EXPECT_FALSE(fs::exists(path("stale.db")));

  // A location that cannot be recorded: the copy and its attachments are taken back.
  fs::create_directory(state().config_dir / "db_config.json");
  EXPECT_EQ(app_.fails("set_custom_db_path", {{"path", path("unrecorded/crm.db")}}),
            "write db_config: Is a directory (os error 21)");
  EXPECT_EQ(app_.ok("get_db_path"), db);
  EXPECT_FALSE(fs::exists(path("unrecorded")));
  fs::remove(state().config_dir / "db_config.json");
  expect_unchanged();
}

// Going back to the default place is a move like any other: the work done since the first move
// comes along at once, and the file left there at the first move is kept aside under a new name.
TEST_F(DatabaseMove, BackToTheDefaultPlaceBringsTheWorkAndKeepsTheOldFileAside) {
  const fs::path default_file = state().db_path;
  const fs::path custom_file = path("custom/crm.db");
  ASSERT_EQ(app_.ok("set_custom_db_path", {{"path", custom_file.string()}}), nullptr);
  create("create_person", {{"firstName", "Written"}, {"lastName", "AwayFromHome"}});

  EXPECT_EQ(app_.ok("set_custom_db_path", {{"path", nullptr}}), nullptr);
  EXPECT_EQ(app_.ok("get_custom_db_path"), nullptr);
  EXPECT_EQ(state().db_path, default_file);
  create("create_person", {{"firstName", "Written"}, {"lastName", "BackHome"}});
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(default_file.parent_path())) {
    if (entry.path().filename().string().starts_with("lumevrin-kept-")) kept.push_back(entry.path());
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.front().extension(), ".db");
  EXPECT_EQ(persons_named(kept.front(), "Lovelace"), 1);
  EXPECT_EQ(persons_named(kept.front(), "AwayFromHome"), 0);

  restart();
  EXPECT_EQ(state().db_path, default_file);
  EXPECT_EQ(persons_named(default_file, "AwayFromHome"), 1);
  EXPECT_EQ(persons_named(default_file, "BackHome"), 1);
  EXPECT_EQ(open_attachment(), "attached notes");
  EXPECT_EQ(facts().integrity, "ok");
  EXPECT_EQ(facts().rows["persons"], seeded_.rows["persons"] + 2);
}

// A path is compared and recorded as the file it names: the file in use with a "/" after it is
// a folder's name, and would stop every later start.
TEST_F(DatabaseMove, AFolderOrAPlaceHeldInMemoryIsNoLocation) {
  const std::string db = state().db_path.string();
  fs::create_directories(path("a-folder"));
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {db + "/", "the database location must name a file, not a folder: " + db + "/"},
      {path("a-folder"), "the database location must name a file, not a folder: " + path("a-folder")},
      {path("new") + "/", "the database location must name a file, not a folder: " + path("new") + "/"},
      {path("x/.."), "the database location must name a file, not a folder: " + path("x/..")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app_.fails("set_custom_db_path", {{"path", c.path}}), c.error);
    EXPECT_EQ(app_.ok("get_custom_db_path"), nullptr);
  }
  struct statfs memory {};
  if (::statfs("/dev/shm", &memory) == 0 && memory.f_type == TMPFS_MAGIC) {
    EXPECT_EQ(app_.fails("set_custom_db_path", {{"path", "/dev/shm/lumevrin-test-never/crm.db"}}),
              "the database location is held in memory only and would be lost at the next restart of the "
              "computer: /dev/shm");
    EXPECT_FALSE(fs::exists("/dev/shm/lumevrin-test-never"));
  }
  expect_unchanged();
  EXPECT_EQ(state().db_path.string(), db);
}

// A move cut short by a crash leaves its copy behind; the next start removes it, so the same
// move is not then refused for "a file already exists".
TEST_F(DatabaseMove, TheNextStartRemovesWhatAnInterruptedMoveLeft) {
  const fs::path target = path("interrupted/crm.db");
  write_file("interrupted/crm.db", "half a copy");
  write_file("interrupted/crm.db-journal", "its journal");
  ASSERT_TRUE(write_move_marker(state().config_dir, target).has_value());
  restart();
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(target.string() + "-journal"));
  EXPECT_FALSE(fs::exists(state().config_dir / kMoveMarkerFileName));
  EXPECT_EQ(app_.ok("set_custom_db_path", {{"path", target.string()}}), nullptr);
  // Once recorded, the target is the database: a marker left beside it removes nothing.
  ASSERT_TRUE(write_move_marker(state().config_dir, target).has_value());
  restart();
  EXPECT_EQ(state().db_path, target);
  EXPECT_EQ(facts(), seeded_);
}

// With no file left at the default place, going back is a move that brings everything along.
TEST_F(DatabaseMove, BackToAnEmptyDefaultPlaceIsAMove) {
  const fs::path default_file = state().db_path;
  ASSERT_EQ(app_.ok("set_custom_db_path", {{"path", path("custom/crm.db")}}), nullptr);
  create("create_person", {{"firstName", "Written"}, {"lastName", "AwayFromHome"}});
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(default_file.string() + suffix);

  EXPECT_EQ(app_.ok("set_custom_db_path", {{"path", ""}}), nullptr);
  EXPECT_EQ(app_.ok("get_custom_db_path"), nullptr);
  restart();
  EXPECT_EQ(state().db_path, default_file);
  EXPECT_EQ(persons_named(default_file, "AwayFromHome"), 1);
  EXPECT_EQ(open_attachment(), "attached notes");
}

// A move SQLite refuses (a path of 3,916 characters, under 16 folders the move makes) takes back
// the folders it made, and only those.
TEST_F(DatabaseMove, ARefusedMoveTakesBackTheFoldersItMade) {
  fs::create_directories(path("deep"));
  std::string folder = path("deep");
  for (int level = 0; level < 16; ++level) folder += "/" + std::string(240, 'd');
  const std::string target = folder + "/crm.db";
  const std::string error = app_.fails("set_custom_db_path", {{"path", target}});
  EXPECT_TRUE(error.starts_with("copy database file: ")) << error;
  EXPECT_TRUE(fs::is_directory(path("deep")));
  EXPECT_TRUE(fs::is_empty(path("deep")));
  EXPECT_EQ(app_.ok("get_custom_db_path"), nullptr);
  expect_unchanged();
}

// A file another program makes at the target after the move found it free is that program's:
// the failed move leaves it, and the folder holding it, where they are.
TEST_F(DatabaseMove, AFileMadeAtTheTargetMeanwhileIsNotRemoved) {
  const fs::path target = path("raced/crm.db");
  std::string error;
  {
    // The move waits for the database here, once it has found the target free and made its folder.
    std::optional held(lock_db(state()));
    std::thread mover([&] { error = app_.fails("set_custom_db_path", {{"path", target.string()}}); });
    while (!fs::exists(target.parent_path())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    write_file("raced/crm.db", "another program's file");
    held.reset();
    mover.join();
  }
  EXPECT_EQ(error, "copy database file: File exists (os error 17)");
  EXPECT_EQ(files::read_file_bytes(target).value_or("(removed)"), "another program's file");
  EXPECT_EQ(app_.ok("get_custom_db_path"), nullptr);
  expect_unchanged();
}

}  // namespace
}  // namespace lumevrin
