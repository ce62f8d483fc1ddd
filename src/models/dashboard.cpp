/*
 * Writes the dashboard's reply member by member, keeping the counts as numbers and the two action
 * lists as full records.
 */
#include "models/dashboard.hpp"

namespace lumevrin::models {

void write_json(JsonWriter& writer, const DashboardStats& stats) {
  writer.begin_object();
  writer.key("personsCount").integer(stats.persons_count);
  writer.key("companiesCount").integer(stats.companies_count);
  writer.key("actionsCount").integer(stats.actions_count);
  writer.key("projectsCount").integer(stats.projects_count);
  writer.key("circleCounts").begin_array();
  // Position carries the circle: 3, 0, 5, 1 means none in circle 2, so zeros must be written too.
  for (const std::int64_t count : stats.circle_counts) writer.integer(count);
  writer.end_array();
  writer.key("overdueActions");
  write_json(writer, stats.overdue_actions);
  writer.key("upcomingActions");
  write_json(writer, stats.upcoming_actions);
  writer.key("staleContactsCount").integer(stats.stale_contacts_count);
  // Taken from its own member, not from the length of the list above.
  writer.key("overdueActionsCount").integer(stats.overdue_actions_count);
  writer.end_object();
}

}  // namespace lumevrin::models
