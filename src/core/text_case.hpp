#pragma once

#include <string>
#include <string_view>

namespace lumevrin {

// Full Unicode lower-casing of UTF-8 text, context included (a final capital sigma becomes the
// final form), independent of the user's locale.
std::string lower_case(std::string_view text);

}  // namespace lumevrin
