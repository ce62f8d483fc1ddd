#pragma once

#include "core/dispatch/dispatcher.hpp"

namespace lumevrin {

// The commands the page can call: every family of the feature layers, in table order.
const CommandTable& command_table();

}  // namespace lumevrin
