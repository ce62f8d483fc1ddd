#pragma once

#include <optional>
#include <string>

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "core/dispatch/command.hpp"

namespace lumevrin::commands {

std::string get_db_path(AppState& state);
Result<std::optional<std::string>> get_custom_db_path(AppState& state);
// Moves the database to `path` (the default file when none) unless it is the file in use, and
// records it for the next start; see move_database.
Status set_custom_db_path(AppState& state, const std::optional<std::string>& path);

// get_db_path, get_custom_db_path, set_custom_db_path
std::vector<CommandEntry> database_location_commands();

}  // namespace lumevrin::commands
