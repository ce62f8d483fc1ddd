#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/dispatch/arguments.hpp"

namespace lumevrin {

// A file path the page names. The system cuts a path at its first NUL character, so a path
// holding one would open another file than the one the command checks, records or shows:
// such a path is refused before the command runs.
struct PathArg {
  using value_type = std::string;
  std::string_view key;
  ArgResult<std::string> read(const CallContext& call) const;
};

// As PathArg, where null or an absent key give none.
struct OptionalPathArg {
  using value_type = std::optional<std::string>;
  std::string_view key;
  ArgResult<std::optional<std::string>> read(const CallContext& call) const;
};

}  // namespace lumevrin
