#include "core/logging.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/escaped_controls.hpp"

namespace lumevrin {

void log_record(LogLevel level, std::string_view target, std::string_view message) {
  static const bool enabled = std::getenv("LUMEVRIN_LOG") != nullptr;
  if (!enabled) return;
  // Messages quote the user's records (an action's title) and the database's errors.
  const std::string shown = escaped_controls(message);
  std::fprintf(stderr, "[%s %.*s] %s\n", level == LogLevel::Warn ? "WARN" : "INFO", static_cast<int>(target.size()),
               target.data(), shown.c_str());
}

}  // namespace lumevrin
