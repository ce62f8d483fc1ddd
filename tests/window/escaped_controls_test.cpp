#include "window/escaped_controls.hpp"

#include <gtest/gtest.h>

#include "window/stop.hpp"

namespace lumevrin::window {
namespace {

// A file name may hold any character but "/" and NUL: each control character, line separator
// and bidirectional control is shown as an escape, so a newline no longer splits the message
// and a right-to-left override no longer shows the path reversed; all else stays.
TEST(EscapedControls, ShowsControlCharactersAsEscapes) {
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
      // The bidirectional controls, each, and their neighbours, which are no controls.
      {"/d/\xE2\x80\x8E/\xE2\x80\x8F/x", "/d/\\u200E/\\u200F/x"},
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE", "\\u202A\\u202B\\u202C\\u202D\\u202E"},
      {"/home/\xE2\x80\xAEgpj.db", "/home/\\u202Egpj.db"},
      {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "\\u2066\\u2067\\u2068\\u2069"},
      {"\xE2\x80\x8D \xE2\x80\xAF \xE2\x81\xA5 \xE2\x81\xAA \xE2\x82\xAC",
       "\xE2\x80\x8D \xE2\x80\xAF \xE2\x81\xA5 \xE2\x81\xAA \xE2\x82\xAC"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(escaped_controls(text), expected) << text;
}

// The config folder's message is stopped with before any page: it must not reverse either.
TEST(StopDeathTest, PrintsTheMessageWithItsControlsEscaped) {
  // Other tests of the program leave threads running: a bare fork would copy them mid-step.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(stop("could not resolve app config dir: /home/\xE2\x80\xAEgpj\nx", 3), ::testing::ExitedWithCode(3),
              "^could not resolve app config dir: /home/\\\\u202Egpj\\\\nx\n$");
}

}  // namespace
}  // namespace lumevrin::window
