#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/app_error.hpp"
#include "core/dispatch/command.hpp"
#include "core/sqlite/connection.hpp"
#include "models/action.hpp"

namespace lumevrin::commands {

// Every action, latest scheduled date (as text) first, with its persons. The caller holds the `db` lock.
Result<std::vector<models::Action>> load_all_actions(sqlite::Connection& connection);
// The action with that id, or none. The caller holds the `db` lock.
Result<std::optional<models::Action>> find_action(sqlite::Connection& connection, const std::string& id);

// list_actions, get_action, create_action, update_action, delete_action
std::vector<CommandEntry> action_commands();

}  // namespace lumevrin::commands
