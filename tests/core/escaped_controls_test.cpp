#include "core/escaped_controls.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lumevrin {
namespace {

// A file name or a feed may hold any character: each control character, line separator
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

// The cut keeps whole characters and whole escapes, and the ellipsis within the limit.
TEST(EscapedControls, CutsALongTextWithAnEllipsisWithinTheLimit) {
  const struct {
    std::string_view text;
    std::size_t limit;
    std::string_view shown;
  } cases[] = {
      {"abcdef", 6, "abcdef"},
      {"abcdefg", 6, "abc…"},
      {"aééé", 6, "aé…"},
      {"\n\n\n", 6, "\\n\\n\\n"},
      {"\n\n\n\n", 7, "\\n\\n…"},
      {"a\x1B[2J", 6, "a…"},
  };
  for (const auto& [text, limit, shown] : cases) {
    const std::string escaped = escaped_controls(text, limit);
    EXPECT_EQ(escaped, shown) << text << " in " << limit;
    EXPECT_LE(escaped.size(), limit) << text;
  }
}

}  // namespace
}  // namespace lumevrin
