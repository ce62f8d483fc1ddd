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
  for (int day = 1; day <= 11; ++day) testing::write_text(backups() / older_name(day), "old");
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

// Stray names above the dated ones count toward the keep count, yet neither the new backup
// nor anything but a regular file is deleted; a capitalised name is no backup at all.
TEST_F(RetentionStrays, NeverDeleteTheNewBackupNorAFolder) {
  AppState& state = app.open();
  for (int day = 1; day <= 3; ++day) testing::write_text(backups() / older_name(day), "old");
  testing::write_text(backups() / "lumevrin-notes.txt", "notes");
  std::filesystem::create_directories(backups() / "lumevrin-zz-folder");
  testing::write_text(backups() / "Lumevrin-20990101-000000.db", "other");
  testing::execute(state, "INSERT INTO settings VALUES ('backup_keep', '1')");

  EXPECT_EQ(app.ok("run_backup_now"), (backups() / kPinnedName).string());
  EXPECT_EQ(names_in(backups()), (std::vector<std::string>{"Lumevrin-20990101-000000.db", kPinnedName,
                                                           "lumevrin-zz-folder"}));
}

// The copy is taken all the same; only the count falls back.
TEST_F(RetentionStrays, FailedSettingReadKeepsTen) {
  AppState& state = app.open();
  for (int day = 1; day <= 11; ++day) testing::write_text(backups() / older_name(day), "old");
  testing::execute(state, "INSERT INTO settings VALUES ('backup_keep', '1')");
  testing::execute(state, "DROP TABLE settings");
  app.ok("run_backup_now");
  EXPECT_EQ(names_in(backups()).size(), 10u);
}

}  // namespace
}  // namespace lumevrin
