/*
 * Checks the JSON text of the dashboard's figures, once with no data and once with one overdue
 * action. Actions in the lists are written whole, in the same form as an action by itself.
 */
#include "models/dashboard.hpp"

#include <gtest/gtest.h>

namespace lumevrin::models {
namespace {

TEST(DashboardStatsTest, WritesZerosAndEmptyListsWhenThereIsNoData) {
  EXPECT_EQ(to_json(DashboardStats{}),
            R"({"personsCount":0,"companiesCount":0,"actionsCount":0,"projectsCount":0,)"
            R"("circleCounts":[0,0,0,0],"overdueActions":[],"upcomingActions":[],)"
            R"("staleContactsCount":0,"overdueActionsCount":0})");
}

TEST(DashboardStatsTest, WritesWholeActionsInItsLists) {
  DashboardStats stats;
  stats.persons_count = 12;
  stats.circle_counts = {1, 2, 3, 4};
  // Values go by position. The three {} are empty optionals for preparation, conclusion and
  // completed date, and come out as null.
  stats.overdue_actions.push_back(
      Action{"a1", "Call", "to do", {}, {}, "2024-01-01", {}, "call", {"p1"}, "t1", "t2"});
  // Set by hand beside the list, since pushing an action does not change this number.
  stats.overdue_actions_count = 1;
  EXPECT_EQ(to_json(stats),
            R"({"personsCount":12,"companiesCount":0,"actionsCount":0,"projectsCount":0,)"
            R"("circleCounts":[1,2,3,4],"overdueActions":[{"id":"a1","title":"Call",)"
            R"("status":"to do","preparation":null,"conclusion":null,)"
            R"("scheduledDate":"2024-01-01","completedDate":null,"discussionType":"call",)"
            R"("toPersonIds":["p1"],"createdAt":"t1","updatedAt":"t2"}],"upcomingActions":[],)"
            R"("staleContactsCount":0,"overdueActionsCount":1})");
}

}  // namespace
}  // namespace lumevrin::models
