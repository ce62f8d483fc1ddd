#include "backup_fixture.hpp"

namespace lumevrin {
namespace {

using testing::BackupTest;
using testing::kPinnedName;
using testing::names_in;
using testing::read_text;
using testing::write_text;

using LegacyBackups = BackupTest;

// A database moved there earlier: the start opens it and never makes one at a recorded place.
void use_database_at(testing::TestApp& app, const std::filesystem::path& db_path) {
  write_text(db_path, "");
  write_text(*app.config_dir() / "db_config.json", R"({"custom_db_path": ")" + db_path.string() + R"("})");
}

TEST_F(LegacyBackups, DefaultLocationMovesNothing) {
  write_text(*app.config_dir() / "backups" / "lumevrin-20240101-120000.db", "old");
  start();
  EXPECT_EQ(names_in(backups()), (std::vector<std::string>{"lumevrin-20240101-120000.db", kPinnedName}));
}

TEST_F(LegacyBackups, CustomLocationTakesOverTheDbFilesNotYetThere) {
  const auto legacy = *app.config_dir() / "backups";
  const auto current = app.root() / "custom" / "backups";
  use_database_at(app, app.root() / "custom" / "crm.db");
  write_text(legacy / "lumevrin-20240101-120000.db", "moves");
  write_text(legacy / "lumevrin-20240202-120000.db", "stays in the old folder");
  write_text(current / "lumevrin-20240202-120000.db", "already here");
  write_text(legacy / "notes.txt", "not a backup");
  write_text(legacy / "OLD.DB", "extension test is exact");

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
  write_text(legacy / "lumevrin-20240101-120000.db", "moves");

  AppState& restarted = restart();
  EXPECT_EQ(restarted.db_path, legacy / "crm.db");
  EXPECT_EQ(testing::markers(restarted), "kept");
  EXPECT_EQ(names_in(legacy / "backups"), (std::vector<std::string>{"lumevrin-20240101-120000.db", kPinnedName}));
  EXPECT_TRUE(std::filesystem::exists(legacy / "crm.db"));
}

}  // namespace
}  // namespace lumevrin
