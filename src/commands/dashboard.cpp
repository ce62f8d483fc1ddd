#include "commands/dashboard.hpp"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "store/actions.hpp"
#include "commands/dashboard_sql.hpp"
#include "core/clock.hpp"
#include "core/rfc3339.hpp"
#include "core/sqlite/statement_helpers.hpp"

namespace lumevrin::commands {
namespace {

using models::Action;
using store::load_actions_by_rowid;

// Where an unfinished action stands in the list of all actions: latest date text first, and
// among equal texts the order of that list's index, the later row first.
struct Listed {
  std::int64_t rowid;
  std::string scheduled_date;
};

bool in_list_order(const Listed& a, const Listed& b) {
  if (a.scheduled_date != b.scheduled_date) return a.scheduled_date > b.scheduled_date;
  return a.rowid > b.rowid;
}

// By text, not by instant: the same moment written with another offset sorts by its
// characters. Equal texts keep the list order.
bool in_overdue_order(const Listed& a, const Listed& b) {
  if (a.scheduled_date != b.scheduled_date) return a.scheduled_date < b.scheduled_date;
  return a.rowid > b.rowid;
}

struct Selection {
  std::vector<Listed> overdue;
  std::vector<Listed> upcoming;
};

// An action whose date does not read as a date-time with an offset is in neither list.
Result<Selection> select_unfinished(sqlite::Connection& connection, UtcInstant current) {
  auto statement = connection.prepare(dashboard_sql::kUnfinished);
  if (!statement) return std::unexpected(statement.error());
  const UtcInstant horizon = current + dashboard_sql::kUpcomingHorizon;
  Selection selection;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    auto rowid = statement->int64(0);
    if (!rowid) return std::unexpected(rowid.error());
    auto scheduled_date = statement->text(1);
    if (!scheduled_date) return std::unexpected(scheduled_date.error());
    const auto scheduled = parse_rfc3339(*scheduled_date);
    if (!scheduled) continue;
    if (*scheduled < current) {
      selection.overdue.push_back({*rowid, std::move(*scheduled_date)});
    } else if (*scheduled <= horizon) {
      selection.upcoming.push_back({*rowid, std::move(*scheduled_date)});
    }
  }
  std::sort(selection.overdue.begin(), selection.overdue.end(), in_overdue_order);
  std::sort(selection.upcoming.begin(), selection.upcoming.end(), in_list_order);
  return selection;
}

std::string rowids_json(const Selection& selection) {
  std::string json = "[";
  for (const auto* list : {&selection.overdue, &selection.upcoming}) {
    for (const Listed& listed : *list) {
      if (json.size() > 1) json += ',';
      json += std::to_string(listed.rowid);
    }
  }
  return json + "]";
}

// Reads the selected actions whole, with their persons, and lays them out in the orders above.
Status load_lists(sqlite::Connection& connection, const Selection& selection, models::DashboardStats& stats) {
  auto loaded = load_actions_by_rowid(connection, rowids_json(selection));
  if (!loaded) return std::unexpected(loaded.error());
  std::unordered_map<std::int64_t, Action*> by_rowid;
  by_rowid.reserve(loaded->size());
  for (auto& [rowid, action] : *loaded) by_rowid.emplace(rowid, &action);
  const auto copy = [&by_rowid](const std::vector<Listed>& listed, std::vector<Action>& into) {
    into.reserve(listed.size());
    for (const Listed& entry : listed) {
      // A row deleted between the two reads cannot be: both run under the `db` lock.
      if (auto found = by_rowid.find(entry.rowid); found != by_rowid.end()) into.push_back(*found->second);
    }
  };
  copy(selection.overdue, stats.overdue_actions);
  copy(selection.upcoming, stats.upcoming_actions);
  return {};
}

}  // namespace

Result<models::DashboardStats> dashboard_stats(AppState& state) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  sqlite::Connection& connection = **db;
  models::DashboardStats stats;

  const SystemTime current = now();
  const std::string today = format_full_date(std::chrono::floor<std::chrono::days>(current));
  {
    auto counts = query_row(connection, dashboard_sql::kCounts, today);
    if (!counts) return std::unexpected(counts.error());
    std::int64_t* const targets[] = {&stats.persons_count,     &stats.companies_count,   &stats.actions_count,
                                     &stats.projects_count,    &stats.circle_counts[0], &stats.circle_counts[1],
                                     &stats.circle_counts[2],  &stats.circle_counts[3], &stats.stale_contacts_count};
    for (int column = 0; column < static_cast<int>(std::size(targets)); ++column) {
      auto count = counts->int64(column);
      if (!count) return std::unexpected(count.error());
      *targets[column] = *count;
    }
  }

  auto selection = select_unfinished(connection, UtcInstant::from(current));
  if (!selection) return std::unexpected(selection.error());
  if (auto loaded = load_lists(connection, *selection, stats); !loaded) return std::unexpected(loaded.error());
  stats.overdue_actions_count = static_cast<std::int64_t>(stats.overdue_actions.size());
  return stats;
}

std::vector<CommandEntry> dashboard_commands() {
  return {sync_command("dashboard_stats", dashboard_stats, StateArg{"state"})};
}

}  // namespace lumevrin::commands
