#include "core/logging.hpp"

#include <cstdio>
#include <cstdlib>

namespace lumevrin {

void log_record(LogLevel level, std::string_view target, std::string_view message) {
  static const bool enabled = std::getenv("LUMEVRIN_LOG") != nullptr;
  if (!enabled) return;
  std::fprintf(stderr, "[%s %.*s] %.*s\n", level == LogLevel::Warn ? "WARN" : "INFO", static_cast<int>(target.size()),
               target.data(), static_cast<int>(message.size()), message.data());
}

}  // namespace lumevrin
