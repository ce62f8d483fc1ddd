/*
 * Checks the dashboard_stats answer: table counts, persons per circle, overdue and upcoming
 * actions, and stale contacts. Each test fills a newly opened app through Rows with the clock held
 * at noon UTC on 2025-03-10, then compares the command's JSON. Two kinds of date comparison are
 * pinned down here: overdue and upcoming are decided by instant, while the order of those lists
 * and the staleness of a contact go by the stored text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "read_views/rows.hpp"
#include "support/poison.hpp"
#include "support/test_app.hpp"

namespace lumevrin {
namespace {

using nlohmann::json;
using testing::PinnedClock;
using testing::Rows;
using testing::TestApp;

// Keeps the order of the answer, which the ordering test relies on.
std::vector<std::string> titles(const json& actions) {
  std::vector<std::string> out;
  for (const json& action : actions) out.push_back(action["title"].get<std::string>());
  return out;
}

class Dashboard : public ::testing::Test {
 protected:
  // Declared before the app, so the time is already pinned when the app opens and is released only
  // after the app is destroyed.
  PinnedClock clock{"2025-03-10T12:00:00Z"};
  TestApp app;
  AppState& state = app.open();
  Rows rows{state};
};

TEST_F(Dashboard, EmptyDatabaseAnswersZerosInMemberOrder) {
  const Reply reply = app.call("dashboard_stats");
  ASSERT_TRUE(reply.has_value()) << reply.error();
  // Compared as raw text, since parsed JSON would not show a change in member order. The circle
  // list has its four entries even with no persons.
  EXPECT_EQ(*reply,
            R"({"personsCount":0,"companiesCount":0,"actionsCount":0,"projectsCount":0,"circleCounts":[0,0,0,0],)"
            R"("overdueActions":[],"upcomingActions":[],"staleContactsCount":0,"overdueActionsCount":0})");
}

TEST_F(Dashboard, CountsTablesAndCircles) {
  // Circle n is counted at index n - 1, so circles 1, 1 and 3 give [2, 0, 1, 0]. The person added
  // next has a NULL circle and counts only towards the four persons.
  for (std::int64_t circle : {1, 1, 3}) rows.person("In", "Circle", {}, {}, {}, circle);
  rows.person("No", "Circle");
  rows.company("Acme");
  rows.company("Globex");
  rows.project("Launch");
  rows.action("Call", "2030-01-01T00:00:00Z");

  const json stats = app.ok("dashboard_stats");
  EXPECT_EQ(stats["personsCount"], 4);
  EXPECT_EQ(stats["companiesCount"], 2);
  EXPECT_EQ(stats["actionsCount"], 1);
  EXPECT_EQ(stats["projectsCount"], 1);
  EXPECT_EQ(stats["circleCounts"], json::parse("[2, 0, 1, 0]"));
}

enum class Listed { overdue, upcoming, neither };

struct BoundaryCase {
  const char* scheduled_date;
  const char* status;
  Listed listed;
};

// Overdue means strictly before now, while upcoming includes both now and the horizon. For
// example, 13:00:01+01:00 on the 17th is 12:00:01Z, one second too late. A date without an offset
// is in neither list, even when its day has passed. Only the exact status "done" takes an action
// off the lists, so "Done" and "done " still count as open.
TEST_F(Dashboard, OverdueAndUpcomingBoundaries) {
  // Now is 2025-03-10T12:00:00Z; the horizon is seven days later.
  const BoundaryCase cases[] = {
      {"2025-03-10T11:59:59Z", "to do", Listed::overdue},
      {"2025-03-10T11:59:59.999999999Z", "in progress", Listed::overdue},
      {"2025-03-10T14:00:00+02:00", "to do", Listed::upcoming},  // now itself, written in another offset
      {"2025-03-10T12:00:00Z", "to do", Listed::upcoming},
      {"2025-03-17T12:00:00Z", "to do", Listed::upcoming},  // the horizon itself
      {"2025-03-17T12:00:00.000000001Z", "to do", Listed::neither},
      {"2025-03-17T12:00:01Z", "to do", Listed::neither},
      {"2025-03-17T13:00:01+01:00", "to do", Listed::neither},
      {"2025-03-09", "to do", Listed::neither},
      {"2025-03-09T10:00:00", "to do", Listed::neither},
      {"", "to do", Listed::neither},
      {"tomorrow", "to do", Listed::neither},
      {"2025-03-09T10:00:00Z", "done", Listed::neither},
      {"2025-03-11T10:00:00Z", "done", Listed::neither},
      {"2025-03-09T10:00:00Z", "Done", Listed::overdue},
      {"2025-03-09T10:00:00Z", "done ", Listed::overdue},
      {"2025-03-09t10:00:00z", "to do", Listed::overdue},
      {"2025-03-11 10:00:00Z", "to do", Listed::upcoming},
      {"1500-01-01T00:00:00Z", "to do", Listed::overdue},  // before the system clock's range
      {"9999-12-31T23:59:59Z", "to do", Listed::neither},
  };
  std::vector<std::string> expected_overdue, expected_upcoming;
  for (const BoundaryCase& c : cases) {
    // The status is part of the title because one date appears with several statuses, and the
    // title alone tells the listed actions apart.
    const std::string title = std::string(c.scheduled_date) + " / " + c.status;
    rows.action(title, c.scheduled_date, c.status);
    if (c.listed == Listed::overdue) expected_overdue.push_back(title);
    if (c.listed == Listed::upcoming) expected_upcoming.push_back(title);
  }

  const json stats = app.ok("dashboard_stats");
  auto overdue = titles(stats["overdueActions"]);
  auto upcoming = titles(stats["upcomingActions"]);
  // Sorted on both sides because this test checks only which list an action falls in; the order
  // has its own test.
  for (auto* list : {&overdue, &upcoming, &expected_overdue, &expected_upcoming}) std::sort(list->begin(), list->end());
  EXPECT_EQ(overdue, expected_overdue);
  EXPECT_EQ(upcoming, expected_upcoming);
  EXPECT_EQ(stats["overdueActionsCount"], expected_overdue.size());
  // Every case counts here, including those in neither list.
  EXPECT_EQ(stats["actionsCount"], std::size(cases));
}

TEST_F(Dashboard, OverdueEarliestTextFirstUpcomingLatestFirst) {
  const std::string ann = rows.person("Ann", "Lee");
  const std::string bob = rows.person("Bob", "Ray");
  rows.action("09:00 UTC", "2025-01-05T09:00:00Z", "to do", {ann, bob});
  rows.action("11:00 UTC written at -03:00", "2025-01-05T08:00:00-03:00");
  rows.action("February", "2025-02-01T00:00:00Z");
  rows.action("the 11th", "2025-03-11T09:00:00Z");
  rows.action("the 13th", "2025-03-13T09:00:00Z");
  rows.action("the 12th", "2025-03-12T09:00:00Z", "in progress");

  const json stats = app.ok("dashboard_stats");
  // By text, not by instant: the later instant has the smaller text.
  EXPECT_EQ(titles(stats["overdueActions"]),
            (std::vector<std::string>{"11:00 UTC written at -03:00", "09:00 UTC", "February"}));
  EXPECT_EQ(titles(stats["upcomingActions"]), (std::vector<std::string>{"the 13th", "the 12th", "the 11th"}));
  EXPECT_EQ(stats["overdueActionsCount"], 3);

  // The listed actions are whole, persons included.
  const json& linked = stats["overdueActions"][1];
  // Fixes the number of members, so one added to or dropped from a listed action shows up here.
  EXPECT_EQ(linked.size(), 11u);
  auto person_ids = linked["toPersonIds"].get<std::vector<std::string>>();
  // The ids are generated, so both sides are sorted before they are compared.
  std::sort(person_ids.begin(), person_ids.end());
  auto expected_ids = std::vector<std::string>{ann, bob};
  std::sort(expected_ids.begin(), expected_ids.end());
  EXPECT_EQ(person_ids, expected_ids);
  EXPECT_EQ(linked["status"], "to do");
  EXPECT_EQ(linked["scheduledDate"], "2025-01-05T09:00:00Z");
}

// One person with any number of actions; a single action dated on or after the cutoff day is
// enough to make the contact not stale.
struct StaleCase {
  const char* person;
  std::vector<std::pair<const char*, const char*>> actions;  // scheduled date, status
  bool stale;
};

// Finished and future actions count as contact too. "2024-12-09T23:59:59" sorts before
// "2024-12-10" and is stale, while "soon" sorts after any text that starts with a digit and so is
// not.
TEST_F(Dashboard, StaleContactsHaveNoActionInNinetyDays) {
  // Ninety days before 2025-03-10 is 2024-12-10; dates compare as texts, whatever their form.
  const StaleCase cases[] = {
      {"no actions", {}, true},
      {"100 days ago", {{"2024-11-30T10:00:00Z", "done"}}, true},
      {"91 days ago, no offset", {{"2024-12-09T23:59:59", "to do"}}, true},
      {"tomorrow, finished", {{"2025-03-11T10:00:00Z", "done"}}, false},
      {"ninety days ago to the day", {{"2024-12-10T00:00:00Z", "to do"}}, false},
      {"date alone, ninety days ago", {{"2024-12-10", "to do"}}, false},
      {"old and recent", {{"2024-01-01T00:00:00Z", "to do"}, {"2025-01-01", "to do"}}, false},
      {"unreadable date", {{"soon", "to do"}}, false},
  };
  // The answer gives only a total, so the table is added up; its first three cases make 3.
  std::int64_t expected = 0;
  for (const StaleCase& c : cases) {
    const std::string id = rows.person(c.person, "X");
    for (const auto& [scheduled_date, status] : c.actions) rows.action(c.person, scheduled_date, status, {id});
    expected += c.stale ? 1 : 0;
  }
  EXPECT_EQ(app.ok("dashboard_stats")["staleContactsCount"], expected);
}

TEST_F(Dashboard, FailuresAnswerNoFigures) {
  rows.action("fine", "2025-03-09T10:00:00Z");
  // A blob in the title cannot be read as text, and that one row fails the whole answer although
  // the other action is fine.
  rows.run(
      "INSERT INTO actions (id, title, status, scheduled_date, created_at, updated_at)"
      " VALUES ('broken', X'00', 'to do', '2025-03-09T10:00:00Z', 'c', 'u')");
  // Requires the error to start with this prefix and leaves the rest of SQLite's message open.
  EXPECT_EQ(app.fails("dashboard_stats").rfind("sqlite: ", 0), 0u);

  // Comes last because Rows needs the same lock to store anything.
  testing::poison(state.db);
  EXPECT_EQ(app.fails("dashboard_stats"), "db lock poisoned");
}

}  // namespace
}  // namespace lumevrin
