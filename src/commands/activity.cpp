#include "commands/activity.hpp"

#include <chrono>
#include <unordered_map>

#include "core/clock.hpp"
#include "core/rfc3339.hpp"
#include "core/sqlite/statement_helpers.hpp"

namespace lumevrin::commands {
namespace {

using std::chrono::sys_days;

// Today comes from the program's clock rather than SQLite's 'now', so the bound and the series
// agree on the day. The bound reaches one day before the series; that day's count is not
// answered.
constexpr std::string_view kDayCountsSql =
    "SELECT date(scheduled_date) as d, COUNT(*) as cnt\n"
    "    FROM actions\n"
    "    WHERE date(scheduled_date) >= date(?1, ?2)\n"
    "    GROUP BY d";

// SQLite's dates and the four-digit day texts both start at 0000-01-01.
constexpr sys_days kEarliestDay = sys_days(std::chrono::year(0) / 1 / 1);

Result<std::unordered_map<std::string, std::int64_t>> count_actions_per_day(sqlite::Connection& connection,
                                                                            sys_days today, std::int64_t days) {
  auto statement = connection.prepare(kDayCountsSql);
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = statement->bind_all(format_full_date(today), "-" + std::to_string(days) + " days"); !bound) {
    return std::unexpected(bound.error());
  }
  std::unordered_map<std::string, std::int64_t> counts;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return counts;
    auto day = statement->text(0);
    if (!day) return std::unexpected(day.error());
    auto count = statement->int64(1);
    if (!count) return std::unexpected(count.error());
    counts.emplace(std::move(*day), *count);
  }
}

}  // namespace

void write_json(models::JsonWriter& writer, const ActivityPoint& point) {
  writer.begin_object();
  writer.key("date").string(point.date);
  writer.key("count").integer(point.count);
  writer.end_object();
}

Result<std::vector<ActivityPoint>> get_activity_data(AppState& state,
                                                     const std::optional<std::int64_t>& days_argument) {
  const std::int64_t days = days_argument.value_or(kDefaultActivityDays);
  const sys_days today = std::chrono::floor<std::chrono::days>(now());
  // Checked before any date arithmetic: the series is held in memory and dated back from today,
  // so the longest window is the one that starts on the earliest day that can be written.
  const std::int64_t longest_window = (today - kEarliestDay).count() + 1;
  if (days > longest_window) {
    return std::unexpected(AppError::other("activity window too long: " + std::to_string(days) + " days"));
  }
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  if (days <= 0) return std::vector<ActivityPoint>{};

  auto counts = count_actions_per_day(**db, today, days);
  if (!counts) return std::unexpected(counts.error());
  std::vector<ActivityPoint> series;
  series.reserve(static_cast<std::size_t>(days));
  for (sys_days day = today - std::chrono::days(days - 1); day <= today; day += std::chrono::days(1)) {
    std::string date = format_full_date(day);
    const auto found = counts->find(date);
    const std::int64_t count = found == counts->end() ? 0 : found->second;
    series.push_back({std::move(date), count});
  }
  return series;
}

std::vector<CommandEntry> activity_commands() {
  return {sync_command("get_activity_data", get_activity_data, StateArg{"state"}, OptionalIntArg{"days"})};
}

}  // namespace lumevrin::commands
