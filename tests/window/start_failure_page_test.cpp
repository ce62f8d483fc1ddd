#include "window/start_failure_page.hpp"

#include <gtest/gtest.h>

namespace lumevrin::window {
namespace {

// A file name may hold any character but "/" and NUL: each control character and line separator
// is shown as an escape, so a newline in a path no longer splits the message; all else stays.
TEST(StartFailurePage, ShowsControlCharactersAsEscapes) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/home/a\nb/lumevrin.db", "/home/a\\nb/lumevrin.db"},
      {"a\r\nb\tc", "a\\r\\nb\\tc"},
      {"bell\x07 esc\x1B[31m del\x7F", "bell\\x07 esc\\x1B[31m del\\x7F"},
      {"next\xC2\x85line", "next\\u0085line"},
      {"c1\xC2\x9F end", "c1\\u009F end"},
      {"line\xE2\x80\xA8para\xE2\x80\xA9", "line\\u2028para\\u2029"},
      {"Löwe, 一, \xC2\xA0, \xE2\x80\xA6, C:\\Data", "Löwe, 一, \xC2\xA0, \xE2\x80\xA6, C:\\Data"},
      {"cut at the end \xC2", "cut at the end \xC2"},
      {"cut at the end \xE2\x80", "cut at the end \xE2\x80"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(escaped_controls(text), expected) << text;
}

TEST(StartFailurePage, HoldsTheMessageOnOneLineAndAsText) {
  const std::string html = start_failure_html("The database /tmp/<b>\n&x/lumevrin.db was not found.");
  EXPECT_NE(html.find("<p id=\"start-failure\">The database /tmp/&lt;b&gt;\\n&amp;x/lumevrin.db was not found.</p>"),
            std::string::npos)
      << html;
  EXPECT_EQ(html.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace lumevrin::window
