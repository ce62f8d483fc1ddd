#pragma once

#include <string>
#include <string_view>

namespace lumevrin::window {

// The page shown in place of the application when the start failed: the message, its controls
// escaped (core/escaped_controls.hpp) and escaped for HTML, and what to do next.
std::string start_failure_html(std::string_view message);

}  // namespace lumevrin::window
