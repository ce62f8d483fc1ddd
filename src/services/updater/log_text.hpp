#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/escaped_controls.hpp"

namespace lumevrin::updater {

// A log line's message longer than this is cut and ends with "…".
inline constexpr std::size_t kLogMessageLimit = 4096;

// `text` as one line of the updater's log, whatever a feed, a server or a library put in it: no
// text can start a line of its own, move the terminal's cursor or reorder what the reader sees,
// and none makes a line longer than kLogMessageLimit bytes.
inline std::string log_text(std::string_view text) { return escaped_controls(text, kLogMessageLimit); }

}  // namespace lumevrin::updater
