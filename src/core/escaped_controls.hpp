#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace lumevrin {

// `text` on one line and in its own order, whoever wrote it (a path typed by the user, a feed's
// field, a server's answer, a library's error message): each control character (C0, DEL, C1),
// the line and paragraph separators, every format character (the bidirectional controls, the
// zero-width characters, U+061C, U+00AD, U+FEFF, U+FFF9 to U+FFFB...) and U+034F written as an
// escape ("\n", "\x1B", "\u2028", "\u202E", "\U000E0001"); each byte that is not part of a
// whole UTF-8 character as "\xNN"; and a backslash of the text as "\\", so that an escape is
// never mistaken for the text. A newline would split the text into lines of its own (a forged
// log line, a message cut where it names the file), an escape sequence would drive the
// terminal, a right-to-left override would show the rest reversed, an invisible character would
// make two names look alike. All else stays.
//
// Longer than `limit` bytes once escaped, the result is cut with "…" so that it, ellipsis
// included, holds at most `limit` bytes, never cut inside a character or an escape.
std::string escaped_controls(std::string_view text,
                             std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace lumevrin
