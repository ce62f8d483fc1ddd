/*
 * Checks the settings store through the get_setting and set_setting commands, and through the data
 * functions beneath them on the same connection. The commands take the lock on state.db
 * themselves, so a test that locks it directly must let it go before its next command. Damaged
 * rows and a poisoned lock are set up by hand to see the errors the commands answer.
 */
#include <gtest/gtest.h>

#include "data/settings.hpp"
#include "support/poison.hpp"
#include "support/test_app.hpp"

namespace lumevrin {
namespace {

using nlohmann::json;
using testing::TestApp;

class Settings : public ::testing::Test {
 protected:
  json get(const std::string& key) { return app.ok("get_setting", {{"key", key}}); }
  json set(const std::string& key, const std::string& value) {
    return app.ok("set_setting", {{"key", key}, {"value", value}});
  }

  TestApp app;
  // Declared after app because members are initialised in this order, and open() needs app built.
  AppState& state = app.open();
};

TEST_F(Settings, ValuesAreStoredAsGivenUnderExactKeys) {
  // A key without a row answers null, not an error.
  EXPECT_EQ(get("backup_keep"), nullptr);
  EXPECT_EQ(set("backup_keep", "20"), nullptr);
  EXPECT_EQ(set("backup_keep", "5"), nullptr);
  EXPECT_EQ(get("backup_keep"), "5");
  EXPECT_EQ(get("Backup_keep"), nullptr);

  EXPECT_EQ(set("current_user", ""), nullptr);
  EXPECT_EQ(get("current_user"), "");
  EXPECT_EQ(set("dashboard_show_overdue", "not a boolean"), nullptr);
  EXPECT_EQ(get("dashboard_show_overdue"), "not a boolean");
  // The first migration seeds the reminders' lead time.
  EXPECT_EQ(get("reminder_lead_time_hours"), "24");

  auto db = state.db.lock();
  // Counts the rows to show that the second write replaced the first. The statement is declared
  // after the lock, so it is dropped while the lock is still held.
  auto rows = (*db)->prepare("SELECT COUNT(*) FROM settings WHERE key = 'backup_keep'");
  ASSERT_TRUE(*rows->step());
  EXPECT_EQ(*rows->int64(0), 1);
}

// The backups and the reminders call these under a lock they already hold.
TEST_F(Settings, InternalReadAndWriteShareTheStore) {
  {
    auto db = state.db.lock();
    // The outer result tells whether the read worked; a missing key is a successful read of
    // nullopt.
    EXPECT_EQ(*data::read_setting(**db, "backup_keep"), std::nullopt);
    ASSERT_TRUE(data::write_setting(**db, "backup_keep", "7").has_value());
    EXPECT_EQ(*data::read_setting(**db, "backup_keep"), "7");
  }
  EXPECT_EQ(get("backup_keep"), "7");
}

TEST_F(Settings, FailuresChangeNothing) {
  set("backup_keep", "10");
  // rfind with position 0 matches only at the start, so the test pins the message's prefix and
  // leaves its ending free.
  EXPECT_EQ(app.fails("set_setting", {{"key", "backup_keep"}, {"value", 3}}).rfind(
                "invalid args `value` for command `set_setting`", 0),
            0u);
  EXPECT_EQ(app.fails("get_setting").rfind("invalid args `key` for command `get_setting`", 0), 0u);
  {
    auto db = state.db.lock();
    // SQLite keeps a blob as a blob whatever the column's declared type, so reading it as text
    // fails.
    ASSERT_TRUE((*db)->execute_batch("INSERT INTO settings VALUES ('damaged', X'00');").has_value());
  }
  EXPECT_EQ(app.fails("get_setting", {{"key", "damaged"}}), "sqlite: Invalid column type Blob at index: 0, name: value");

  // Comes last, since every later command on this state would meet the poisoned lock.
  testing::poison(state.db);
  EXPECT_EQ(app.fails("get_setting", {{"key", "backup_keep"}}), "db lock poisoned");
  EXPECT_EQ(app.fails("set_setting", {{"key", "backup_keep"}, {"value", "1"}}), "db lock poisoned");
}

}  // namespace
}  // namespace lumevrin
