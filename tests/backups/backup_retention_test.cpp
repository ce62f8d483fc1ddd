#include "backup_fixture.hpp"

#include <optional>

#include "data/backup_retention.hpp"

namespace lumevrin {
namespace {

using testing::BackupTest;
using testing::kPinnedName;
using testing::names_in;

// Digits only. A count above the 1 to 500 the settings page offers keeps 500, never fewer than
// asked; 0 is no count at all.
TEST(BackupKeep, ReadsADecimalCountUpToTheMostOffered) {
  const std::pair<std::string_view, std::optional<std::uint64_t>> cases[] = {
      {"3", 3},
      {"+7", 7},
      {"1", 1},
      {"500", 500},
      {"0500", 500},
      {"501", 500},
      {"600", 500},
      {"+600", 500},
      {"18446744073709551615", 500},
      {"18446744073709551616", 500},
      {"99999999999999999999999999", 500},
      {"0", std::nullopt},
      {"+0", std::nullopt},
      {"000", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"++5", std::nullopt},
      {"abc", std::nullopt},
      {"-2", std::nullopt},
      {"-600", std::nullopt},
      {"5.0", std::nullopt},
      {"2.5", std::nullopt},
      {"600.0", std::nullopt},
      {"6e2", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(data::parse_backup_keep(text), expected) << '"' << text << '"';
}

std::string older_name(int day) {
  return "lumevrin-202401" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "-120000.db";
}

struct RetentionCase {
  const char* name;
  std::optional<std::string> backup_keep;
  int older_kept;
};

void PrintTo(const RetentionCase& c, std::ostream* out) { *out << c.name; }

class Retention : public BackupTest, public ::testing::WithParamInterface<RetentionCase> {};

// Eleven older backups, then one more: the newest names stay, as many as `backup_keep` says.
TEST_P(Retention, KeepsTheNewestNames) {
  app.open();
  for (int day = 1; day <= 11; ++day) testing::write_file_bytes(backups() / older_name(day), "old");
  // Saved as the settings page saves its field: the text as typed.
  if (GetParam().backup_keep) app.ok("set_setting", {{"key", "backup_keep"}, {"value", *GetParam().backup_keep}});
  app.ok("run_backup_now");

  std::vector<std::string> expected{kPinnedName};
  for (int day = 11; day > 11 - GetParam().older_kept; --day) expected.push_back(older_name(day));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(backups()), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Retention,
                         ::testing::Values(RetentionCase{"two", "2", 1}, RetentionCase{"three", "3", 2},
                                           RetentionCase{"plus_sign", "+4", 3},
                                           RetentionCase{"unset", std::nullopt, 9},
                                           RetentionCase{"unreadable", "abc", 9},
                                           RetentionCase{"most_offered", "500", 11},
                                           // 0 is no count: it would delete every older backup.
                                           RetentionCase{"zero", "0", 9},
                                           // Above the offer: as many as the offer's most.
                                           RetentionCase{"above_offer", "600", 11}),
                         [](const auto& info) { return std::string(info.param.name); });

using RetentionStrays = BackupTest;

// A backup named by a clock that ran ahead sorts above the new one and counts toward the keep
// count, yet the new backup is not deleted, nor is anything that is not a backup.
TEST_F(RetentionStrays, NeverDeleteTheNewBackupNorAFolder) {
  AppState& state = app.open();
  for (int day = 1; day <= 3; ++day) testing::write_file_bytes(backups() / older_name(day), "old");
  testing::write_file_bytes(backups() / "lumevrin-20990101-000000.db", "ahead");
  std::filesystem::create_directories(backups() / "lumevrin-zz-folder");
  testing::write_file_bytes(backups() / "Lumevrin-20990101-000000.db", "other");
  testing::execute(state, "INSERT INTO settings VALUES ('backup_keep', '1')");

  EXPECT_EQ(app.ok("run_backup_now"), (backups() / kPinnedName).string());
  EXPECT_EQ(names_in(backups()), (std::vector<std::string>{"Lumevrin-20990101-000000.db", kPinnedName,
                                                           "lumevrin-20990101-000000.db", "lumevrin-zz-folder"}));
}

// The log files a database browser or an interrupted session left beside each older backup.
constexpr const char* kLogSuffixes[] = {"-wal", "-shm", "-journal"};

// Files of the user that only look like backups: each sorts above the older backups' names, so
// counted as backups they would take the newest places, and be deleted in turn.
constexpr const char* kNearForms[] = {
    "lumevrin-20240101-120000-avant-import.db",
    "lumevrin-20240101-120000 (copie).db",
    "lumevrin-20240101-120000.db.bak",
    "lumevrin-20240101-120000.db.keep",
    "lumevrin-20240101-1200000.db",
    "lumevrin-2024010-120000.db",
    "lumevrin-20240101-12000a.db",
    "lumevrin-20240101_120000.db",
    "lumevrin-20240101-120000.DB",
    "LUMEVRIN-20240101-120000.DB",
    "lumevrin-notes.txt",
    "notes.txt",
};

struct OnlyBackupsCase {
  const char* name;
  std::optional<std::string> backup_keep;
  int older_kept;
};

void PrintTo(const OnlyBackupsCase& c, std::ostream* out) { *out << c.name; }

class RetentionOfBackupsOnly : public BackupTest, public ::testing::WithParamInterface<OnlyBackupsCase> {
 protected:
  // Three older backups, each with its log files; the user's near forms; a folder and a link
  // under backups' names, newer than any, the link to a database of the user's kept elsewhere.
  void arrange() {
    for (int day = 1; day <= 3; ++day) {
      testing::write_file_bytes(backups() / older_name(day), "old");
      for (const char* suffix : kLogSuffixes) testing::write_file_bytes(backups() / (older_name(day) + suffix), "");
    }
    for (const char* name : kNearForms) testing::write_file_bytes(backups() / name, "the user's");
    std::filesystem::create_directory(backups() / "lumevrin-20990101-000000.db");
    testing::write_file_bytes(app.root() / "elsewhere.db", "the user's");
    std::filesystem::create_symlink(app.root() / "elsewhere.db", backups() / "lumevrin-20990102-000000.db");
  }

  std::vector<std::string> kept_backups() const {
    std::vector<std::string> kept{kPinnedName};
    for (int day = 3; day > 3 - GetParam().older_kept; --day) kept.push_back(older_name(day));
    std::sort(kept.begin(), kept.end());
    return kept;
  }
};

// Only a regular file of the backup's exact form is counted, deleted and listed; its log files
// go with it and stay while it stays; everything else in the folder is left alone.
TEST_P(RetentionOfBackupsOnly, CountsDeletesAndListsOnlyTheProgramsBackups) {
  app.open();
  arrange();
  if (GetParam().backup_keep) app.ok("set_setting", {{"key", "backup_keep"}, {"value", *GetParam().backup_keep}});
  app.ok("run_backup_now");

  std::vector<std::string> expected_files{"lumevrin-20990101-000000.db", "lumevrin-20990102-000000.db"};
  expected_files.insert(expected_files.end(), std::begin(kNearForms), std::end(kNearForms));
  for (const auto& backup : kept_backups()) {
    expected_files.push_back(backup);
    if (backup == kPinnedName) continue;
    for (const char* suffix : kLogSuffixes) expected_files.push_back(backup + suffix);
  }
  std::sort(expected_files.begin(), expected_files.end());
  EXPECT_EQ(names_in(backups()), expected_files);
  EXPECT_EQ(testing::read_text(app.root() / "elsewhere.db"), "the user's");

  std::vector<std::string> listed;
  for (const auto& backup : app.ok("list_backups")) listed.push_back(backup["name"]);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, kept_backups());
}

INSTANTIATE_TEST_SUITE_P(Cases, RetentionOfBackupsOnly,
                         ::testing::Values(OnlyBackupsCase{"keep_1", "1", 0}, OnlyBackupsCase{"keep_3", "3", 2},
                                           OnlyBackupsCase{"default", std::nullopt, 3},
                                           OnlyBackupsCase{"keep_500", "500", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The copy is taken all the same; only the count falls back.
TEST_F(RetentionStrays, FailedSettingReadKeepsTen) {
  AppState& state = app.open();
  for (int day = 1; day <= 11; ++day) testing::write_file_bytes(backups() / older_name(day), "old");
  testing::execute(state, "INSERT INTO settings VALUES ('backup_keep', '1')");
  testing::execute(state, "DROP TABLE settings");
  app.ok("run_backup_now");
  EXPECT_EQ(names_in(backups()).size(), 10u);
}

}  // namespace
}  // namespace lumevrin
