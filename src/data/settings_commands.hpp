#pragma once

#include <vector>

#include "core/dispatch/command.hpp"

namespace lumevrin::data {

// get_setting, set_setting
std::vector<CommandEntry> settings_commands();

}  // namespace lumevrin::data
