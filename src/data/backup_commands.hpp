#pragma once

#include <vector>

#include "core/dispatch/command.hpp"

namespace lumevrin::data {

// run_backup_now, list_backups, restore_from_backup
std::vector<CommandEntry> backup_commands();

}  // namespace lumevrin::data
