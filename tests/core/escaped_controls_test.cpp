#include "core/escaped_controls.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lumevrin {
namespace {

// A file name, a feed or a library's error message may hold any byte: each control character,
// separator, format character and byte that is not UTF-8 is shown as an escape, and a backslash
// of the text as two, so a newline cannot split the message, a right-to-left override cannot
// show the path reversed, an invisible character cannot hide in a name, and an escape is never
// the text's own; all else stays.
TEST(EscapedControls, ShowsControlCharactersAsEscapes) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/home/a\nb/lumevrin.db", "/home/a\\nb/lumevrin.db"},
      {"a\r\nb\tc", "a\\r\\nb\\tc"},
      {"bell\x07 esc\x1B[31m del\x7F", "bell\\x07 esc\\x1B[31m del\\x7F"},
      {"next\xC2\x85line", "next\\u0085line"},
      {"c1\xC2\x9F end", "c1\\u009F end"},
      {"line\xE2\x80\xA8para\xE2\x80\xA9", "line\\u2028para\\u2029"},
      {"Löwe, 一, \xC2\xA0, \xE2\x80\xA6, \xF0\x9F\x98\x80", "Löwe, 一, \xC2\xA0, \xE2\x80\xA6, \xF0\x9F\x98\x80"},
      // The bidirectional controls, each.
      {"/d/\xE2\x80\x8E/\xE2\x80\x8F/x", "/d/\\u200E/\\u200F/x"},
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE", "\\u202A\\u202B\\u202C\\u202D\\u202E"},
      {"/home/\xE2\x80\xAEgpj.db", "/home/\\u202Egpj.db"},
      {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "\\u2066\\u2067\\u2068\\u2069"},
      {"arabic\xD8\x9Cmark", "arabic\\u061Cmark"},
      // The invisible format characters, and U+034F, which is as invisible.
      {"\xE2\x80\x8B\xE2\x80\x8C\xE2\x80\x8D", "\\u200B\\u200C\\u200D"},
      {"word\xE2\x81\xA0joiner \xEF\xBB\xBF soft\xC2\xADhyphen", "word\\u2060joiner \\uFEFF soft\\u00ADhyphen"},
      {"mongolian\xE1\xA0\x8E grapheme\xCD\x8Fjoiner", "mongolian\\u180E grapheme\\u034Fjoiner"},
      {"\xEF\xBF\xB9\xEF\xBF\xBA\xEF\xBF\xBB", "\\uFFF9\\uFFFA\\uFFFB"},
      {"tag \xF3\xA0\x80\x81", "tag \\U000E0001"},
      // Their neighbours, which show: a narrow no-break space, unassigned U+2065, the euro sign.
      {"\xE2\x80\xAF \xE2\x81\xA5 \xE2\x82\xAC", "\xE2\x80\xAF \xE2\x81\xA5 \xE2\x82\xAC"},
      // Bytes that are not UTF-8, each on its own: the 8-bit CSI, 0xFF, a lone lead byte, a lead
      // byte cut by the text's end, an overlong form, an encoded surrogate.
      {"\x9B" "31m", "\\x9B31m"},
      {"\xFF\xFE", "\\xFF\\xFE"},
      {"caf\xC3 ok", "caf\\xC3 ok"},
      {"cut at the end \xE2\x80", "cut at the end \\xE2\\x80"},
      {"\xC0\xAF \xED\xA0\x80", "\\xC0\\xAF \\xED\\xA0\\x80"},
      // The text's own backslash: a folder named "\n" is not a newline, "\x41" not an "A".
      {"/home/\\n/lumevrin.db", "/home/\\\\n/lumevrin.db"},
      {"C:\\Data \\x41", "C:\\\\Data \\\\x41"},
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
      {"ab\xFF\xFF", 6, "ab…"},
      {"\\\\\\", 5, "\\\\…"},
  };
  for (const auto& [text, limit, shown] : cases) {
    const std::string escaped = escaped_controls(text, limit);
    EXPECT_EQ(escaped, shown) << text << " in " << limit;
    EXPECT_LE(escaped.size(), limit) << text;
  }
}

}  // namespace
}  // namespace lumevrin
