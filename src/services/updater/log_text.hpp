#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumevrin::updater {

// A log line's message longer than this is cut and ends with "…".
inline constexpr std::size_t kLogMessageLimit = 4096;

// `text` as one line of the updater's log, whatever a feed, a server or a library put in it:
// control characters (C0, DEL, C1), the line and paragraph separators and the bidirectional
// controls are written as escapes ("\n", "\u001b", "\u2028"), so that no text can start a line
// of its own, move the terminal's cursor or reorder what the reader sees; and the result is cut
// at kLogMessageLimit bytes, never inside a character or an escape.
std::string log_text(std::string_view text);

}  // namespace lumevrin::updater
