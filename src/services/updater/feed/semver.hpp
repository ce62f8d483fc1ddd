#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/updater/updater_error.hpp"

namespace lumevrin::updater {

// A semantic version (major.minor.patch, optional pre-release and build parts), ordered by
// precedence: the build part takes no part in the order.
struct SemVer {
  uint64_t major = 0;
  uint64_t minor = 0;
  uint64_t patch = 0;
  std::vector<std::string> pre_release;
  std::string build;

  static UpdaterResult<SemVer> parse(std::string_view text);
  std::string to_string() const;
};

std::strong_ordering operator<=>(const SemVer& left, const SemVer& right);
inline bool operator==(const SemVer& left, const SemVer& right) { return (left <=> right) == 0; }

}  // namespace lumevrin::updater
