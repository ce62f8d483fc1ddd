#include <gtest/gtest.h>

#include <fstream>

#include "app/setup.hpp"
#include "core/app_state.hpp"
#include "support/test_app.hpp"

namespace lumevrin {
namespace {

using testing::TestApp;

void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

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
  write_text(custom, "");
  if (c.as_folder) {
    std::filesystem::create_directories(config);
  } else if (c.content != "<none>") {
    std::string content = c.content;
    if (auto at = content.find("{custom}"); at != std::string::npos) content.replace(at, 8, custom.string());
    write_text(config, content);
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
    write_text(*app.config_dir() / "db_config.json", R"({"custom_db_path": ")" + missing.string() + R"("})");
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

TEST(Setup, ConfigurationFolderThatCannotBeCreatedIsAnIoError) {
  TestApp blocker;
  write_text(blocker.root() / "file", "x");
  TestApp app(blocker.root() / "file" / "config");
  auto result = setup_state(app);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(), "io: Not a directory (os error 20)");
}

}  // namespace
}  // namespace lumevrin
