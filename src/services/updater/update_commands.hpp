#pragma once

#include <vector>

#include "core/dispatch/command.hpp"

namespace lumevrin::updater {

// get_update_status, check_for_update, install_update, get_updater_log_path: the first rows of
// the command table.
std::vector<CommandEntry> update_commands();

}  // namespace lumevrin::updater
