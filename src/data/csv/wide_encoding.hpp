#pragma once

#include <optional>
#include <string_view>

namespace lumevrin::csv {

// The wide encoding ("UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE") a file's first bytes show:
// its byte-order mark, else the NUL bytes that UTF-16 and UTF-32 give every ASCII character.
// None for UTF-8 and for a file that is no text.
std::optional<std::string_view> wide_encoding(std::string_view head);

}  // namespace lumevrin::csv
