#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "models/action.hpp"
#include "models/json_writer.hpp"

namespace lumevrin::models {

// The reply of the dashboard; it owns copies of the actions it lists.
struct DashboardStats {
  std::int64_t persons_count = 0;
  std::int64_t companies_count = 0;
  std::int64_t actions_count = 0;
  std::int64_t projects_count = 0;
  // Persons in circles 1 to 4, always all four.
  std::array<std::int64_t, 4> circle_counts{};
  std::vector<Action> overdue_actions;
  std::vector<Action> upcoming_actions;
  std::int64_t stale_contacts_count = 0;
  std::int64_t overdue_actions_count = 0;

  bool operator==(const DashboardStats&) const = default;
};

void write_json(JsonWriter& writer, const DashboardStats& stats);

}  // namespace lumevrin::models
