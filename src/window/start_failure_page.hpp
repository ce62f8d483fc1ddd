#pragma once

#include <string>
#include <string_view>

namespace lumevrin::window {

// `text` on one line, as a path in it is typed: each control character (C0, DEL, C1) and the
// line and paragraph separators written as an escape ("\n", "\x1B", "\u2028"). A file name may
// hold any of them, and a newline in one would split the message where it names the file.
std::string escaped_controls(std::string_view text);

// The page shown in place of the application when the start failed: the message, escaped as
// above and for HTML, and what to do next.
std::string start_failure_html(std::string_view message);

}  // namespace lumevrin::window
