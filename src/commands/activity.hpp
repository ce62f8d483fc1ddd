#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "core/dispatch/command.hpp"
#include "models/json_writer.hpp"

namespace lumevrin::commands {

// One day of the activity series.
struct ActivityPoint {
  std::string date;  // "YYYY-MM-DD", a UTC day
  std::int64_t count = 0;

  bool operator==(const ActivityPoint&) const = default;
};

void write_json(models::JsonWriter& writer, const ActivityPoint& point);
// The replies are written by the records' own writer, found here by the dispatch.
using models::to_json;

inline constexpr std::int64_t kDefaultActivityDays = 84;

// The number of actions scheduled on each UTC day of the `days` days that end today, oldest
// first, days without actions included. `days` of 0 or less answers an empty series; a window
// that would begin before the year 0000 is refused.
Result<std::vector<ActivityPoint>> get_activity_data(AppState& state, const std::optional<std::int64_t>& days);

// get_activity_data
std::vector<CommandEntry> activity_commands();

}  // namespace lumevrin::commands
