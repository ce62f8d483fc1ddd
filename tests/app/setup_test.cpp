#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "app/setup.hpp"
#include "core/app_state.hpp"
#include "core/database/open_database.hpp"
#include "support/file_bytes.hpp"
#include "support/held_database.hpp"
#include "support/read_only_view.hpp"
#include "support/test_app.hpp"

namespace lumevrin {
namespace {

using testing::TestApp;
using testing::write_file_bytes;

struct DbConfigCase {
  const char* name;
  // Writes the configuration folder's db_config.json; {custom} stands for a custom db path.
  std::string content;
  enum Outcome { kDefault, kCustom, kStops } outcome = kDefault;
  // For a record that stops the start: what the message says is wrong with it.
  std::string reason = {};
  bool as_folder = false;
};

void PrintTo(const DbConfigCase& c, std::ostream* out) { *out << c.name; }

class SetupDbConfig : public ::testing::TestWithParam<DbConfigCase> {};

// No record, or one that names no location, is the default file. A record that is there but
// cannot be read as the program writes it stops the start: the default database in its place
// would hide the user's data and take their new work.
TEST_P(SetupDbConfig, ChoosesTheDatabasePathOrStops) {
  const DbConfigCase& c = GetParam();
  TestApp app;
  const auto config_dir = *app.config_dir();
  const auto config = config_dir / "db_config.json";
  const auto custom = app.root() / "elsewhere" / "custom.db";
  // Only the default database is made at a start; a recorded one was made by a move.
  write_file_bytes(custom, "");
  if (c.as_folder) {
    std::filesystem::create_directories(config);
  } else if (c.content != "<none>") {
    std::string content = c.content;
    if (auto at = content.find("{custom}"); at != std::string::npos) content.replace(at, 8, custom.string());
    write_file_bytes(config, content);
  }
  if (c.outcome == DbConfigCase::kStops) {
    auto result = setup_state(app);
    ASSERT_FALSE(result.has_value());
    // A parser's place in the text depends on the path's length: the reason may be its start.
    const std::string message = result.error().display();
    EXPECT_TRUE(message.starts_with("The database location recorded in the file " + config.string() +
                                    " cannot be read: " + c.reason))
        << message;
    EXPECT_TRUE(message.ends_with(". Lumevrin opened no database. To use the default database instead, remove the "
                                  "file " + config.string() + "."))
        << message;
    EXPECT_EQ(app.state(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(config_dir / "lumevrin.db"));
    EXPECT_EQ(std::filesystem::file_size(custom), 0u);
    return;
  }
  AppState& state = app.open();
  const auto expected = c.outcome == DbConfigCase::kCustom ? custom : config_dir / "lumevrin.db";
  EXPECT_EQ(state.db_path, expected);
  EXPECT_TRUE(std::filesystem::exists(expected));
  EXPECT_EQ(state.config_dir, config_dir);
}

using enum DbConfigCase::Outcome;

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupDbConfig,
    ::testing::Values(
        DbConfigCase{"absent", "<none>"},
        DbConfigCase{"custom", R"({"custom_db_path": "{custom}"})", kCustom},
        DbConfigCase{"byte_order_mark", "\xEF\xBB\xBF{\"custom_db_path\": \"{custom}\"}", kCustom},
        DbConfigCase{"empty_string", R"({"custom_db_path": ""})"},
        DbConfigCase{"member_missing", R"({"other": "x"})"},
        DbConfigCase{"no_closing_brace", R"({"custom_db_path": "{custom}")", kStops,
                     "it is not valid JSON (EOF while parsing a value at line 1 column "},
        DbConfigCase{"trailing_comma", R"({"custom_db_path": "{custom}",})", kStops,
                     "it is not valid JSON (expected value at line 1 column "},
        DbConfigCase{"number", R"({"custom_db_path":5})", kStops, "its custom_db_path is not a string"},
        DbConfigCase{"null", R"({"custom_db_path": null})", kStops, "its custom_db_path is not a string"},
        DbConfigCase{"array_member", R"({"custom_db_path": ["a"]})", kStops, "its custom_db_path is not a string"},
        DbConfigCase{"top_level_array", R"(["{custom}"])", kStops, "it holds no JSON object"},
        DbConfigCase{"not_json", "custom_db_path = x", kStops,
                     "it is not valid JSON (expected value at line 1 column 1)."},
        DbConfigCase{"empty_file", "", kStops, "it is empty"},
        DbConfigCase{"blank_file", " \n", kStops, "it is empty"},
        DbConfigCase{"nul_in_path", R"({"custom_db_path": "{custom}\u0000x"})", kStops,
                     "its custom_db_path holds a NUL character"},
        DbConfigCase{"not_utf8", "{\"custom_db_path\": \"\xFF\"}", kStops, "it is not UTF-8 text"},
        DbConfigCase{"folder", "", kStops, "it is a folder", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Setup, CreatesTheConfigurationFolderOnFirstStart) {
  TestApp app;
  const auto config_dir = *app.config_dir();
  ASSERT_FALSE(std::filesystem::exists(config_dir));
  app.open();
  EXPECT_TRUE(std::filesystem::is_directory(config_dir));
  EXPECT_TRUE(std::filesystem::exists(config_dir / "lumevrin.db"));
}

// A drive not mounted, a folder renamed: an empty database made in its place would take the
// user's new work out of sight. The start stops and says where the data was and how to go back.
TEST(Setup, ARecordedDatabaseThatIsGoneStopsTheStart) {
  TestApp app;
  std::filesystem::create_directories(app.root() / "gone");
  for (const auto& missing : {app.root() / "missing" / "x.db", app.root() / "gone" / "x.db"}) {
    write_file_bytes(*app.config_dir() / "db_config.json", R"({"custom_db_path": ")" + missing.string() + R"("})");
    auto result = setup_state(app);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().display(),
              "The database " + missing.string() +
                  " was not found. If it is on a drive or in a folder that is not there now, connect it and start "
                  "Lumevrin again. To use the default database instead, remove the file " +
                  (*app.config_dir() / "db_config.json").string() + ".");
    EXPECT_EQ(app.state(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(*app.config_dir() / "lumevrin.db"));
  }
}

// The default database made a link to a file on a drive, now not mounted: the start answered
// "File exists", which said neither what was missing nor what to do. Nothing is made at either
// end of the link.
TEST(Setup, ADefaultDatabaseThatLinksToAMissingFileStopsTheStartAndNamesTheFile) {
  TestApp app;
  std::filesystem::create_directories(*app.config_dir());
  const auto db_path = *app.config_dir() / "lumevrin.db";
  const auto missing = app.root() / "drive" / "crm.db";
  std::filesystem::create_symlink(missing, db_path);
  auto result = setup_state(app);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(),
            "The database " + db_path.string() + " is a link to " + missing.string() +
                ", which was not found. If it is on a drive or in a folder that is not there now, connect it and "
                "start Lumevrin again.");
  EXPECT_EQ(app.state(), nullptr);
  EXPECT_TRUE(std::filesystem::is_symlink(db_path));
  EXPECT_FALSE(std::filesystem::exists(app.root() / "drive"));
}

TEST(Setup, ConfigurationFolderThatCannotBeCreatedIsAnIoError) {
  TestApp blocker;
  write_file_bytes(blocker.root() / "file", "x");
  TestApp app(blocker.root() / "file" / "config");
  auto result = setup_state(app);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(), "io: Not a directory (os error 20)");
}

std::string names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const auto& name : names) joined += name + " ";
  return joined;
}

struct StartRefusal {
  const char* name;
  enum { kNone, kDatabase, kFolder } read_only;
  bool database_exists;
  // The message's beginning and end, {db} and {folder} standing for the paths; the system's
  // reason comes between them for a read-only file or folder.
  std::string begins;
  std::string ends = {};
  // Writes the database file when it is not read-only; a text without SQLite's header if none.
  void (*make)(const std::filesystem::path& db_path) = nullptr;
  // Another program holds the database's write lock through the start.
  bool held_elsewhere = false;
};

// The file of a database made by the program, with the bytes from `from` on replaced by `byte`.
std::string damaged_database(const std::filesystem::path& db_path, std::size_t from, char byte) {
  EXPECT_TRUE(database::open_database(db_path.string()).has_value());
  std::ifstream file(db_path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (std::size_t at = from; at < bytes.size(); ++at) bytes[at] = byte;
  return bytes;
}

std::string with_paths(std::string text, const std::filesystem::path& db_path) {
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{db}", db_path.string()},
                                    std::pair<std::string, std::string>{"{folder}", db_path.parent_path().string()}}) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.replace(at, mark.size(), value);
  }
  return text;
}

// SQLite said "file is not a database" or "database disk image is malformed" without the file
// (also for a file that has SQLite's header), "database is locked" for a database another
// program holds (the sqlite3 shell inside BEGIN EXCLUSIVE), and "attempt to write a readonly
// database" or "unable to open database file" for a read-only file or folder, after making
// empty -wal and -shm files beside a read-only database, and the latter for a folder in the
// file's place. Each start failure names the file or
// folder, says what is wrong with it and what to do, and leaves the folder as it was. Read-only
// is made by a read-only mount, which holds for root too (see in_read_only_view).
TEST(Setup, AStartThatCannotUseTheDatabaseNamesItAndSaysWhatToDo) {
  const std::string folder_read_only_end =
      "). Lumevrin writes the database's journal, its backups and its attachments there: make the folder "
      "writable, then start Lumevrin again.";
  const StartRefusal cases[] = {
      {"not a database", StartRefusal::kNone, true,
       "The file {db} is not a database. First move the files {db}, {db}-wal and {db}-shm (those of them that are "
       "there) to another folder, and keep them: the log {db}-wal may hold the last saves. Then put the Lumevrin "
       "database back in its place, or copy there one of the backups of the folder {folder}/backups, and start "
       "Lumevrin again."},
      {"SQLite's header and nothing else", StartRefusal::kNone, true,
       "The file {db} is not a database. First move the files {db}, {db}-wal and {db}-shm (those of them that are "
       "there) to another folder, and keep them: the log {db}-wal may hold the last saves. Then put the Lumevrin "
       "database back in its place, or copy there one of the backups of the folder {folder}/backups, and start "
       "Lumevrin again.",
       "",
       [](const std::filesystem::path& db_path) {
         write_file_bytes(db_path, std::string("SQLite format 3\0", 16) + std::string(100, '\0'));
       }},
      {"damaged pages after SQLite's header", StartRefusal::kNone, true,
       "The database {db} is damaged (database disk image is malformed). First move the files {db}, {db}-wal and "
       "{db}-shm (those of them that are there) to another folder, and keep them: the log {db}-wal may hold the last "
       "saves. Then put a whole copy of it in its place, or copy there one of the backups of the folder "
       "{folder}/backups, and start Lumevrin again.",
       "",
       [](const std::filesystem::path& db_path) { write_file_bytes(db_path, damaged_database(db_path, 100, '\xA5')); }},
      {"a folder in the database's place", StartRefusal::kNone, true,
       "The database {db} is a folder, not a file. Move or rename that folder, put the Lumevrin database in its "
       "place if you have it, then start Lumevrin again.",
       "",
       [](const std::filesystem::path& db_path) { std::filesystem::create_directory(db_path); }},
      {"held by another program", StartRefusal::kNone, true,
       "The database {db} is in use by another program (database is locked). Close that program, then start "
       "Lumevrin again.",
       "", [](const std::filesystem::path& db_path) { EXPECT_TRUE(database::open_database(db_path.string()).has_value()); },
       true},
      {"read-only database", StartRefusal::kDatabase, true, "The database {db} is read-only (",
       "). Lumevrin saves every change in it: make the file writable, then start Lumevrin again."},
      {"read-only folder", StartRefusal::kFolder, true, "The folder {folder} that holds the database is read-only (",
       folder_read_only_end},
      {"read-only folder at the first start", StartRefusal::kFolder, false,
       "The folder {folder} that holds the database is read-only (", folder_read_only_end},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestApp app;
    const auto db_path = *app.config_dir() / "lumevrin.db";
    std::filesystem::create_directories(db_path.parent_path());
    if (c.make) {
      c.make(db_path);
    } else if (c.read_only == StartRefusal::kNone) {
      write_file_bytes(db_path, "a text file that is long enough to fill the sixteen bytes of a header");
    } else if (c.database_exists) {
      ASSERT_TRUE(database::open_database(db_path.string()).has_value());
    }
    std::optional<testing::DatabaseHeldElsewhere> holder;
    if (c.held_elsewhere) ASSERT_TRUE(holder.emplace(db_path).holding());
    const std::string listed = names_in(db_path.parent_path());
    const auto start = [&] {
      auto result = setup_state(app);
      return (result ? std::string("started") : result.error().display()) + "\n" + names_in(db_path.parent_path());
    };
    std::string answer;
    if (c.read_only == StartRefusal::kNone) {
      answer = start();
    } else {
      auto viewed = testing::in_read_only_view(c.read_only == StartRefusal::kFolder ? db_path.parent_path() : db_path,
                                               start);
      if (!viewed) GTEST_SKIP() << "no read-only view can be made here";
      answer = *viewed;
    }
    const std::string message = answer.substr(0, answer.find('\n'));
    EXPECT_TRUE(message.starts_with(with_paths(c.begins, db_path))) << message;
    EXPECT_TRUE(message.ends_with(with_paths(c.ends, db_path))) << message;
    EXPECT_EQ(answer.substr(answer.find('\n') + 1), listed) << "nothing made or removed beside the database";
  }
}

}  // namespace
}  // namespace lumevrin
