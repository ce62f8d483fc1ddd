/*
 * Changes and reads the database location through the program's commands, then checks the reply,
 * the text of db_config.json in the config folder and the path the program works with. A
 * successful move is followed by a second program started on the same config folder, which shows
 * that the record alone leads to the copy. The failure cases look at what a refused command says
 * and leaves behind. The last test checks the path comparison by itself, without a program.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "commands/database_location.hpp"
#include "core/db_config.hpp"
#include "core/files/regular_file.hpp"
#include "support/test_app.hpp"

namespace lumevrin {
namespace {

using testing::TestApp;

std::string read_text(const std::filesystem::path& path) { return *files::read_file_bytes(path); }

TEST(DatabaseLocation, MovesToACopyAndRecordsItForTheNextStart) {
  TestApp app;
  AppState& state = app.open();
  ASSERT_TRUE((*state.db.lock())->execute_batch("INSERT INTO settings VALUES ('marker', 'kept');").has_value());
  // The test makes neither of these two folder levels, so the command has to create them before it
  // can copy.
  const auto target = app.root() / "new" / "deep" / "crm.db";

  EXPECT_EQ(app.ok("set_custom_db_path", {{"path", target.string()}}), nullptr);
  EXPECT_EQ(read_text(state.config_dir / "db_config.json"),
            "{\n  \"custom_db_path\": \"" + target.string() + "\"\n}");
  EXPECT_EQ(app.ok("get_custom_db_path"), target.string());
  // The program works on the copy at once.
  EXPECT_EQ(app.ok("get_db_path"), target.string());

  // The copy holds what was committed before the move, WAL included. One program at a time
  // has the database: this one closes before the next start.
  const auto config_dir = state.config_dir;
  // The reference `state` must not be used after this line, which is why config_dir was copied out
  // of it first.
  app.manage(nullptr);
  TestApp next(config_dir);
  AppState& moved = next.open();
  EXPECT_EQ(moved.db_path, target);
  auto query = (*moved.db.lock())->prepare("SELECT value FROM settings WHERE key = 'marker'");
  ASSERT_TRUE(*query->step());
  EXPECT_EQ(*query->text(0), "kept");
}

TEST(DatabaseLocation, NoPathOrTheFileInUseCopiesNothing) {
  TestApp app;
  AppState& state = app.open();
  // A missing, a null and an empty path all mean the same: the record holds an empty string, and
  // reading it back answers null.
  for (const nlohmann::json& arguments :
       {nlohmann::json::object(), nlohmann::json{{"path", nullptr}}, nlohmann::json{{"path", ""}}}) {
    EXPECT_EQ(app.ok("set_custom_db_path", arguments), nullptr);
    EXPECT_EQ(read_text(state.config_dir / "db_config.json"), "{\n  \"custom_db_path\": \"\"\n}");
    EXPECT_EQ(app.ok("get_custom_db_path"), nullptr);
  }
  // Recorded as the path it names, so the next start reads no folder into it.
  const auto same = state.db_path.parent_path().string() + "//./" + state.db_path.filename().string();
  // The doubled slash and the dot add no component: /d//./crm.db comes back as /d/crm.db.
  EXPECT_EQ(app.ok("set_custom_db_path", {{"path", same}}), nullptr);
  EXPECT_EQ(app.ok("get_custom_db_path"), state.db_path.string());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(state.db_path.parent_path()),
                          std::filesystem::directory_iterator()),
            std::distance(std::filesystem::directory_iterator(state.config_dir), std::filesystem::directory_iterator()));
}

// A record damaged while the program runs: the page is told, not shown the default.
TEST(DatabaseLocation, ReportsADamagedRecord) {
  TestApp app;
  AppState& state = app.open();
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // command reads them. The n could still begin null; the o in column 2 is the first character
  // that cannot fit.
  std::ofstream(state.config_dir / "db_config.json") << "not json";
  EXPECT_EQ(app.fails("get_custom_db_path"), "parse db_config: it is not valid JSON (expected value at line 1 column 2)");
  // The byte 0xFF occurs nowhere in UTF-8, and it is reported as a read error, not as a JSON
  // error.
  std::ofstream(state.config_dir / "db_config.json", std::ios::trunc) << "{\"custom_db_path\": \"\xff\"}";
  EXPECT_EQ(app.fails("get_custom_db_path"), "read db_config: it is not UTF-8 text");
  std::ofstream(state.config_dir / "db_config.json", std::ios::trunc) << "{\"custom_db_path\": 5}";
  EXPECT_EQ(app.fails("get_custom_db_path"), "parse db_config: its custom_db_path is not a string");
}

TEST(DatabaseLocation, FailuresLeaveTheRecordAlone) {
  TestApp app;
  AppState& state = app.open();
  std::ofstream(app.root() / "plain-file") << "x";
  // The parent of x.db is a file, so its folder cannot be made. The move stops there, before a
  // record is written.
  EXPECT_EQ(app.fails("set_custom_db_path", {{"path", (app.root() / "plain-file" / "x.db").string()}}),
            "create destination dir: Not a directory (os error 20)");
  EXPECT_FALSE(std::filesystem::exists(state.config_dir / "db_config.json"));
}

struct SamePathCase {
  const char* left;
  const char* right;
  bool same;
};

TEST(DatabaseLocation, SamePathComparesComponents) {
  // Empty and dot components do not count, nor do the slash style and the case of a drive letter.
  // The case of a folder name and a leading slash do. A ".." is not resolved, since /a/b may be a
  // link to another place.
  const SamePathCase cases[] = {
      {"/a/b/c.db", "/a/b/c.db", true},   {"/a//b/./c.db", "/a/b/c.db", true}, {"/a/b/c.db", "/a/B/c.db", false},
      {"C:\\data\\x.db", "c:/data/x.db", true}, {"a/b.db", "/a/b.db", false},  {"/a/b/../c.db", "/a/c.db", false},
  };
  for (const auto& c : cases) EXPECT_EQ(same_path(c.left, c.right), c.same) << c.left << " vs " << c.right;
}

}  // namespace
}  // namespace lumevrin
