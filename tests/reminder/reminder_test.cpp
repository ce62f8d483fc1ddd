/*
 * Runs the reminder passes against a real SQLite file, with a clock the test moves and a notifier
 * that records what it is shown. SetUp makes the database first, since the helpers insert actions
 * and change the lead time over connections of their own. A test then runs passes either through a
 * ReminderLoop, which keeps its set of announced actions between ticks, or through check_reminders
 * with a set the test owns and can inspect. What was announced is read back from the notifier or
 * from that set.
 */
#include <gtest/gtest.h>

#include "core/clock.hpp"
#include "core/database/open_database.hpp"
#include "services/reminder/reminder.hpp"
#include "support/test_app.hpp"

namespace lumevrin::services {
namespace {

using namespace std::chrono_literals;
using testing::RecordingNotifier;
using testing::TempDir;

// 2026-03-10T12:00:00Z
const SystemTime kNoon = SystemTime(std::chrono::seconds(1773144000));

class ReminderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads clock_ at each call, so assigning clock_ moves time in the middle of a
    // test. It captures the fixture, so TearDown must take it out before the fixture goes.
    set_clock_for_testing([this] { return clock_; });
    // This handle ends with SetUp; what stays is the file, with its tables and its seeded
    // settings.
    auto db = database::open_database(db_path().string());
    ASSERT_TRUE(db.has_value());
  }
  void TearDown() override { reset_clock_for_testing(); }

  std::filesystem::path db_path() const { return dir_ / "crm.db"; }

  void exec(const std::string& sql) {
    auto db = sqlite::Connection::open(db_path().string());
    // A failed ASSERT leaves only this helper; the calling test runs on, already marked as failed.
    ASSERT_TRUE(db->execute_batch(sql).has_value()) << sql;
  }
  void add_action(const std::string& id, const std::string& status, SystemTime when) {
    add_action_at(id, status, format_timestamp(when));
  }
  void add_action_at(const std::string& id, const std::string& status, const std::string& scheduled) {
    exec("INSERT INTO actions (id, title, status, scheduled_date, created_at, updated_at) VALUES ('" + id +
         "', 'Call " + id + "', '" + status + "', '" + scheduled + "', 'x', 'x')");
  }
  void set_lead_time(const std::string& value) {
    // An UPDATE makes no row: it relies on the lead time that the first migration seeds.
    exec("UPDATE settings SET value = '" + value + "' WHERE key = 'reminder_lead_time_hours'");
  }
  // Titles in the order shown, gathered over all passes unless a test clears the notifier.
  std::vector<std::string> titles() {
    std::vector<std::string> result;
    for (const auto& [title, body] : notifier_.shown) result.push_back(title);
    return result;
  }

  TempDir dir_;
  SystemTime clock_ = kNoon;
  RecordingNotifier notifier_;
};

TEST_F(ReminderTest, AnnouncesDueActionsOncePerDay) {
  // With the seeded lead time of 24 h the window runs from noon to noon the next day: "soon" and
  // "busy" fall inside, "later" lies 6 h beyond it, "past" ended a second before it, and "done" is
  // left out for its status.
  add_action("soon", "to do", kNoon + 3h);
  add_action("busy", "in progress", kNoon + 5h);
  add_action("done", "done", kNoon + 3h);
  add_action("later", "to do", kNoon + 30h);
  add_action("past", "to do", kNoon - 1s);
  ReminderLoop loop(notifier_, [this] { return db_path(); }, [](auto) {});

  loop.tick();
  EXPECT_EQ(titles(), (std::vector<std::string>{"Call soon", "Call busy"}));
  ASSERT_FALSE(notifier_.shown.empty());
  EXPECT_EQ(notifier_.shown[0].second, "Action pr\xC3\xA9vue le 2026-03-10");

  loop.tick();
  EXPECT_EQ(notifier_.shown.size(), 2u);

  // Past midnight UTC the day's set starts empty: still-due actions are announced again.
  clock_ = kNoon + 13h;
  loop.tick();
  // The list still holds the first day's two titles. At 01:00 on the 11th "soon" (15:00 on the
  // 10th) and "busy" (17:00) are past, so this pass adds only "later", due at 18:00 on the 11th.
  EXPECT_EQ(titles(), (std::vector<std::string>{"Call soon", "Call busy", "Call later"}));
}

// After a move of the database, the passes read the file in use; a file that is gone is never
// made anew, not even as an empty database where it had been.
TEST_F(ReminderTest, FollowsTheDatabaseInUseAndNeverMakesOne) {
  add_action("here", "to do", kNoon + 1h);
  std::filesystem::path in_use = db_path();
  // The path is captured by reference, so assigning in_use below redirects this same loop.
  ReminderLoop loop(notifier_, [&in_use] { return in_use; }, [](auto) {});
  loop.tick();

  const auto moved = dir_ / "moved.db";
  std::filesystem::copy_file(db_path(), moved);
  {
    auto db = sqlite::Connection::open(moved.string());
    ASSERT_TRUE(db->execute_batch("INSERT INTO actions (id, title, status, scheduled_date, created_at, updated_at) "
                                  "VALUES ('there', 'Call there', 'to do', '" + format_timestamp(kNoon + 2h) +
                                  "', 'x', 'x')"));
  }
  std::filesystem::remove(db_path());
  in_use = moved;
  loop.tick();
  // The copy holds "here" as well, yet it is announced once: the loop's set outlives the change of
  // file.
  EXPECT_EQ(titles(), (std::vector<std::string>{"Call here", "Call there"}));
  EXPECT_FALSE(std::filesystem::exists(db_path()));
}

// Actions due exactly now and exactly 24 h from now both count. "now" is inserted last but
// announced first, in order of due time.
TEST_F(ReminderTest, WindowBoundsAreInclusiveTexts) {
  add_action("edge", "to do", kNoon + 24h);
  add_action("now", "to do", kNoon);
  NotifiedSet notified;
  ASSERT_TRUE(check_reminders(notifier_, db_path(), notified).has_value());
  EXPECT_EQ(titles(), (std::vector<std::string>{"Call now", "Call edge"}));
}

struct LeadTimeCase {
  const char* stored;
  bool announces_in_12h;  // an action due in 12 h
  bool announces_in_20h;  // an action due in 20 h
};

// "+12" and "12" give 12 hours, so the action at 12 h sits on the inclusive bound and the one at
// 20 h is out. "-5" is taken as a number and puts the window's end before its start, so nothing is
// announced. The other values announce both, as 24 hours would.
TEST_F(ReminderTest, LeadTimeFallsBackTo24) {
  const LeadTimeCase cases[] = {
      {"+12", true, false}, {"12", true, false}, {"-5", false, false}, {" 12", true, true}, {"12.5", true, true},
      {"abc", true, true},  {"+", true, true},   {"", true, true},     {"99999999999999999999", true, true},
      {"10000000000000", true, true},
  };
  add_action("in12", "to do", kNoon + 12h);
  add_action("in20", "to do", kNoon + 20h);
  for (const auto& c : cases) {
    set_lead_time(c.stored);
    notifier_.shown.clear();
    // A new set for each case: ids left from an earlier one would still be found by the checks
    // below.
    NotifiedSet notified;
    ASSERT_TRUE(check_reminders(notifier_, db_path(), notified).has_value()) << c.stored;
    EXPECT_EQ(notified.contains("in12"), c.announces_in_12h) << "lead time '" << c.stored << "'";
    EXPECT_EQ(notified.contains("in20"), c.announces_in_20h) << "lead time '" << c.stored << "'";
  }
}

// Of a100 to a124, due 1 to 25 minutes from now, the first twenty are announced. The second pass
// adds none, so actions already announced still count towards the limit.
TEST_F(ReminderTest, AtMostTwentyAPass) {
  for (int i = 0; i < 25; ++i) add_action("a" + std::to_string(100 + i), "to do", kNoon + std::chrono::minutes(i + 1));
  NotifiedSet notified;
  ASSERT_TRUE(check_reminders(notifier_, db_path(), notified).has_value());
  ASSERT_TRUE(check_reminders(notifier_, db_path(), notified).has_value());
  EXPECT_EQ(notifier_.shown.size(), 20u);
  EXPECT_FALSE(notified.contains("a124"));
}

TEST_F(ReminderTest, AFailedPassKeepsTheSetAndIsReported) {
  NotifiedSet notified{"kept"};
  // The parent folder does not exist either, so SQLite cannot open the file.
  auto result = check_reminders(notifier_, dir_ / "missing" / "x.db", notified);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(), "sqlite: unable to open database file");
  EXPECT_TRUE(notified.contains("kept"));
}

// The cut comes after ten bytes. A shorter text stays whole, and so does the last case, where the
// two-byte character takes bytes 10 and 11 and the cut would split it.
TEST(ReminderBody, CutsTheDatePartOnACharacterBoundary) {
  const std::pair<const char*, const char*> cases[] = {
      {"2025-06-01T09:30:00.000Z", "2025-06-01"},
      {"2025-06-01", "2025-06-01"},
      {"2025-6-1", "2025-6-1"},
      {"2025-06-0\xC3\xA9x", "2025-06-0\xC3\xA9x"},
  };
  for (const auto& [scheduled, date] : cases) {
    EXPECT_EQ(reminder_body(scheduled), std::string("Action pr\xC3\xA9vue le ") + date) << scheduled;
  }
}

}  // namespace
}  // namespace lumevrin::services
