#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumevrin::commands {

// The first type the table lists for `extension` (without its dot), matched without regard to
// letter case; none for an unknown or empty extension. There is deliberately no fallback type.
std::optional<std::string> guess_mime_type(std::string_view extension);

}  // namespace lumevrin::commands
