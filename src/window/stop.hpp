#pragma once

#include <string_view>

namespace lumevrin::window {

// A start-up stop: the message on standard error, its controls escaped (core/escaped_controls.hpp),
// nothing in the window, and the process ends.
inline constexpr int kStopExitCode = 1;
[[noreturn]] void stop(std::string_view message, int exit_code = kStopExitCode);

}  // namespace lumevrin::window
