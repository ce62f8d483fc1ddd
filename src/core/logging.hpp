#pragma once

#include <string_view>

namespace lumevrin {

// The diagnostic facade: records carry a level and a target naming the module. No sink is
// installed, so records are dropped unless LUMEVRIN_LOG is set in the environment, in which
// case they go to standard error (useful when debugging, never relied upon).
enum class LogLevel { Warn, Info };
void log_record(LogLevel level, std::string_view target, std::string_view message);
inline void log_info(std::string_view target, std::string_view message) { log_record(LogLevel::Info, target, message); }
inline void log_warn(std::string_view target, std::string_view message) { log_record(LogLevel::Warn, target, message); }

}  // namespace lumevrin
