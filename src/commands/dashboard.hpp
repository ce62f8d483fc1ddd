#pragma once

#include <vector>

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "core/dispatch/command.hpp"
#include "models/dashboard.hpp"

namespace lumevrin::commands {

// The home page's figures in one read: table sizes, circle counts, overdue actions (earliest
// first), actions due within seven days, and persons without an action for ninety days.
Result<models::DashboardStats> dashboard_stats(AppState& state);

// dashboard_stats
std::vector<CommandEntry> dashboard_commands();

}  // namespace lumevrin::commands
