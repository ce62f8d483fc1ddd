#pragma once

#include <string>
#include <string_view>

namespace lumevrin::window {

// `text` on one line and in its own order, as a path in it is typed: each control character
// (C0, DEL, C1), the line and paragraph separators and the bidirectional controls (U+200E,
// U+200F, U+202A to U+202E, U+2066 to U+2069) written as an escape ("\n", "\x1B", "\u2028",
// "\u202E"). A file name may hold any of them: a newline would split the message where it names
// the file, a right-to-left override would show the rest of the path reversed.
std::string escaped_controls(std::string_view text);

}  // namespace lumevrin::window
