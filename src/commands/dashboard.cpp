#include "commands/dashboard.hpp"

#include <algorithm>
#include <chrono>

#include "commands/actions.hpp"
#include "core/clock.hpp"
#include "core/rfc3339.hpp"
#include "core/sqlite/statement_helpers.hpp"

namespace lumevrin::commands {
namespace {

using models::Action;

constexpr std::chrono::seconds kUpcomingHorizon{604'800};

constexpr std::string_view kTableCountSql[] = {
    "SELECT COUNT(*) FROM persons",
    "SELECT COUNT(*) FROM companies",
    "SELECT COUNT(*) FROM actions",
    "SELECT COUNT(*) FROM projects",
};

constexpr std::string_view kCircleCountSql = "SELECT COUNT(*) FROM persons WHERE circle_of_relation = ?1";

// ?1 is today from the program's clock, so the whole call reads one "now". The comparison is
// between texts: any action on or after that date counts as recent, future ones included.
constexpr std::string_view kStaleContactsSql =
    "SELECT COUNT(*) FROM persons p\n"
    "    WHERE NOT EXISTS (\n"
    "        SELECT 1 FROM action_to_persons ap\n"
    "        JOIN actions a ON a.id = ap.action_id\n"
    "        WHERE ap.person_id = p.id\n"
    "        AND a.scheduled_date >= date(?1, '-90 days')\n"
    "    )";

template <class... Args>
Result<std::int64_t> query_count(sqlite::Connection& connection, std::string_view sql, const Args&... args) {
  auto row = query_row(connection, sql, args...);
  if (!row) return std::unexpected(row.error());
  return row->int64(0);
}

// Only the exact text "done" finishes an action.
bool is_finished(const Action& action) { return action.status == "done"; }

struct ActionLists {
  std::vector<Action> overdue;
  std::vector<Action> upcoming;
};

// An action whose date does not read as a date-time with an offset is in neither list.
ActionLists sort_into_lists(const std::vector<Action>& actions, UtcInstant current) {
  const UtcInstant horizon = current + kUpcomingHorizon;
  ActionLists lists;
  for (const Action& action : actions) {
    if (is_finished(action)) continue;
    const auto scheduled = parse_rfc3339(action.scheduled_date);
    if (!scheduled) continue;
    if (*scheduled < current) {
      lists.overdue.push_back(action);
    } else if (*scheduled <= horizon) {
      lists.upcoming.push_back(action);
    }
  }
  // By text, not by instant: the same moment written with another offset sorts by its
  // characters. Upcoming actions keep the load order, latest first.
  std::stable_sort(lists.overdue.begin(), lists.overdue.end(),
                   [](const Action& a, const Action& b) { return a.scheduled_date < b.scheduled_date; });
  return lists;
}

}  // namespace

Result<models::DashboardStats> dashboard_stats(AppState& state) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  sqlite::Connection& connection = **db;
  models::DashboardStats stats;

  std::int64_t* const table_counts[] = {&stats.persons_count, &stats.companies_count, &stats.actions_count,
                                        &stats.projects_count};
  for (std::size_t i = 0; i < std::size(kTableCountSql); ++i) {
    auto count = query_count(connection, kTableCountSql[i]);
    if (!count) return std::unexpected(count.error());
    *table_counts[i] = *count;
  }
  for (std::int64_t circle = 1; circle <= 4; ++circle) {
    auto count = query_count(connection, kCircleCountSql, circle);
    if (!count) return std::unexpected(count.error());
    stats.circle_counts[static_cast<std::size_t>(circle - 1)] = *count;
  }

  auto actions = load_all_actions(connection);
  if (!actions) return std::unexpected(actions.error());
  const SystemTime current = now();
  ActionLists lists = sort_into_lists(*actions, UtcInstant::from(current));
  stats.overdue_actions = std::move(lists.overdue);
  stats.upcoming_actions = std::move(lists.upcoming);

  const std::string today = format_full_date(std::chrono::floor<std::chrono::days>(current));
  auto stale = query_count(connection, kStaleContactsSql, today);
  if (!stale) return std::unexpected(stale.error());
  stats.stale_contacts_count = *stale;
  stats.overdue_actions_count = static_cast<std::int64_t>(stats.overdue_actions.size());
  return stats;
}

std::vector<CommandEntry> dashboard_commands() {
  return {sync_command("dashboard_stats", dashboard_stats, StateArg{"state"})};
}

}  // namespace lumevrin::commands
