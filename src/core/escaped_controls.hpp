#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace lumevrin {

// `text` on one line and in its own order, whoever wrote it (a path typed by the user, a feed's
// field, a server's answer): each control character (C0, DEL, C1), the line and paragraph
// separators and the bidirectional controls (U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069) written as an escape ("\n", "\x1B", "\u2028", "\u202E"). A newline would split the
// text into lines of its own (a forged log line, a message cut where it names the file), an
// escape sequence would drive the terminal, a right-to-left override would show the rest
// reversed. All else stays, bytes that are not UTF-8 included.
//
// Longer than `limit` bytes once escaped, the result is cut with "…" so that it, ellipsis
// included, holds at most `limit` bytes, never cut inside a character or an escape.
std::string escaped_controls(std::string_view text,
                             std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace lumevrin
