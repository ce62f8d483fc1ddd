/*
 * Checks the daily action counts behind get_activity_data against a clock held at noon UTC on
 * 2025-03-10. Each test stores actions through Rows, then asks for a window of days that ends on
 * the pinned day. Most tests go through the app's command call and compare its JSON, while the
 * longest window calls the command function directly. The expected dates rest on the pinned clock,
 * so changing that instant means recomputing them.
 */
#include "commands/activity.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "read_views/rows.hpp"
#include "support/poison.hpp"
#include "support/test_app.hpp"

namespace lumevrin {
namespace {

using nlohmann::json;
using testing::PinnedClock;
using testing::Rows;
using testing::TestApp;

class Activity : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the clock is pinned before the
  // app opens and stays pinned until the app is gone.
  PinnedClock clock{"2025-03-10T12:00:00Z"};
  TestApp app;
  AppState& state = app.open();
  Rows rows{state};
};

TEST_F(Activity, EightyFourZeroFilledUtcDaysOldestFirst) {
  rows.action("on the first day", "2024-12-17T08:00:00Z");
  rows.action("the day before the window", "2024-12-16T08:00:00Z");
  // Later than the pinned noon yet still counted, because the window works by whole days.
  rows.action("today", "2025-03-10T23:59:59Z");

  const json series = app.ok("get_activity_data");
  ASSERT_EQ(series.size(), 84u);
  EXPECT_EQ(series.front(), (json{{"date", "2024-12-17"}, {"count", 1}}));
  EXPECT_EQ(series.back(), (json{{"date", "2025-03-10"}, {"count", 1}}));
  EXPECT_EQ(series[1], (json{{"date", "2024-12-18"}, {"count", 0}}));
  // Every day once, in order, across month and year ends.
  for (std::size_t i = 1; i < series.size(); ++i) {
    // Dates of fixed width sort as text in calendar order, and the strict comparison also rules
    // out a repeated day.
    EXPECT_LT(series[i - 1]["date"].get<std::string>(), series[i]["date"].get<std::string>());
  }
  EXPECT_EQ(series[14]["date"], "2024-12-31");
  EXPECT_EQ(series[15]["date"], "2025-01-01");
  // A null length means the same as none given, which is 84 days.
  EXPECT_EQ(app.ok("get_activity_data", {{"days", nullptr}}), series);
}

// The 9th gets three: the text without an offset is read as UTC, 01:00+02:00 is 23:00 on the 9th,
// and 22:00-05:00 on the 8th is 03:00 on the 9th. Unreadable dates and tomorrow's action add
// nothing.
TEST_F(Activity, CountsEachActionOnItsUtcDay) {
  rows.action("morning", "2025-03-10T09:00:00Z");
  rows.action("evening, finished", "2025-03-10T17:30:00Z", "done");
  rows.action("date alone", "2025-03-10");
  rows.action("no offset", "2025-03-09T23:30:00");
  rows.action("early in Paris", "2025-03-10T01:00:00+02:00");
  rows.action("late in New York", "2025-03-08T22:00:00-05:00");
  rows.action("empty date", "");
  rows.action("not a date", "soon");
  rows.action("tomorrow", "2025-03-11T00:00:00Z");

  EXPECT_EQ(app.ok("get_activity_data", {{"days", 3}}), json::parse(R"([
      {"date": "2025-03-08", "count": 0},
      {"date": "2025-03-09", "count": 3},
      {"date": "2025-03-10", "count": 3}])"));
}

TEST_F(Activity, WritesCompactPointsInMemberOrder) {
  rows.action("one", "2025-03-10T09:00:00Z");
  const Reply reply = app.call("get_activity_data", json{{"days", 2}});
  ASSERT_TRUE(reply.has_value()) << reply.error();
  EXPECT_EQ(*reply, R"([{"date":"2025-03-09","count":0},{"date":"2025-03-10","count":1}])");
}

TEST_F(Activity, WindowLengthsFromNoneToTheEarliestDay) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // 0000-01-01 to 2025-03-10, both included.
  constexpr std::int64_t kLongest = 739'686;
  rows.action("today", "2025-03-10T09:00:00Z");

  EXPECT_EQ(app.ok("get_activity_data", {{"days", 1}}), json::parse(R"([{"date": "2025-03-10", "count": 1}])"));
  // Zero and negative lengths give an empty list rather than an error, down to the smallest 64-bit
  // value.
  for (std::int64_t days : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{-84}, kMin}) {
    EXPECT_EQ(app.ok("get_activity_data", {{"days", days}}), json::array()) << days;
  }
  // One day more than the longest window would begin before 0000-01-01, so it is refused.
  for (std::int64_t days : {kLongest + 1, kMax}) {
    EXPECT_EQ(app.fails("get_activity_data", {{"days", days}}),
              "activity window too long: " + std::to_string(days) + " days");
  }
  // The body itself: the longest reply is too large to be worth parsing back.
  const auto longest = commands::get_activity_data(state, kLongest);
  ASSERT_TRUE(longest.has_value()) << longest.error().display();
  ASSERT_EQ(longest->size(), static_cast<std::size_t>(kLongest));
  EXPECT_EQ(longest->front(), (commands::ActivityPoint{"0000-01-01", 0}));
  EXPECT_EQ(longest->back(), (commands::ActivityPoint{"2025-03-10", 1}));
}

TEST_F(Activity, PoisonedLockRunsNothing) {
  testing::poison(state.db);
  EXPECT_EQ(app.fails("get_activity_data"), "db lock poisoned");
}

}  // namespace
}  // namespace lumevrin
