#pragma once

#include <vector>

#include "core/dispatch/command.hpp"

namespace lumevrin::data {

// export_csv, export_json, import_json
std::vector<CommandEntry> exchange_commands();

}  // namespace lumevrin::data
