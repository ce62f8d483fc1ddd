#include <gtest/gtest.h>

#include <string>

#include "core/checked_json_string.hpp"
#include "models/json_text.hpp"

namespace lumevrin {
namespace {

// The fused pass must answer what the two separate passes answer (find_utf8_fault, then
// append_json_string), wherever a byte of interest falls against the eight-byte steps: each
// case is tried after 0 to 16 plain bytes and before 0, 3 or 9.
TEST(CheckedJsonString, MatchesTheCheckThenTheEscapeAtEveryOffset) {
  const std::string cases[] = {
      "",
      "plain",
      "\"",
      "\\",
      "a\"b\\c",
      std::string("\0", 1),
      "\x01\x1f\x7f \b\t\n\f\r",
      "caf\xC3\xA9",                          // é
      "\xE2\x82\xAC and \xF0\x9F\x98\x80",    // €, an emoji
      "\xEF\xBF\xBF\xF4\x8F\xBF\xBF",         // U+FFFF, U+10FFFF
      "\xC3\xA9\"\xC3\xA9\\\n\xE2\x82\xAC",   // escapes between sequences
      "\x80",                                 // lone continuation byte
      "\xC0\xAF",                             // overlong '/'
      "\xC1\xBF",                             // overlong
      "\xE0\x80\xAF",                         // overlong in three bytes
      "\xF0\x80\x80\xAF",                     // overlong in four bytes
      "\xED\xA0\x80",                         // high surrogate
      "\xED\xBF\xBF",                         // low surrogate
      "\xF4\x90\x80\x80",                     // above U+10FFFF
      "\xF5\x80\x80\x80",                     // lead byte never used
      "\xFF",
      "\xC3",                                 // cut short
      "\xE2\x82",
      "\xF0\x9F\x98",
      "\xC3(",                                // bad continuation
      "\xE2\x28\xA1",
      "\xE2\x82\x28",
      "\xF0\x9F\x28\x80",
      "ok \"then\" \xC3\xA9 then bad \xE9 end",
  };
  for (const std::string& text : cases) {
    for (std::size_t before = 0; before <= 16; ++before) {
      for (const std::size_t after : {0, 3, 9}) {
        const std::string input = std::string(before, 'p') + text + std::string(after, 'q');
        const auto expected_fault = find_utf8_fault(input);
        std::string out = "[";
        const auto fault = append_checked_json_string(out, input);
        ASSERT_EQ(fault.has_value(), expected_fault.has_value()) << testing::PrintToString(input);
        if (fault) {
          EXPECT_EQ(fault->valid_up_to, expected_fault->valid_up_to) << testing::PrintToString(input);
          EXPECT_EQ(fault->error_length, expected_fault->error_length) << testing::PrintToString(input);
        } else {
          EXPECT_EQ(out, "[" + json_string(input)) << testing::PrintToString(input);
        }
      }
    }
  }
}

// The reference passes above share their ranges with the fused one; these pin the faults
// themselves.
TEST(CheckedJsonString, ReportsWhereAndHowTheTextIsBroken) {
  struct Case {
    std::string text;
    std::size_t valid_up_to, error_length;
  };
  const Case cases[] = {
      {"abc\x80", 3, 1},
      {"abcdefghij\xC0\xAF", 10, 1},
      {"\xE0\x80\xAF", 0, 1},
      {"\xED\xA0\x80", 0, 1},
      {"x\xF4\x90\x80\x80", 1, 1},
      {"\xE2\x82\x28", 0, 2},
      {"\xF0\x9F\x98\x28", 0, 3},
      {"abcdefg\xE2\x82", 7, 0},
  };
  for (const Case& broken : cases) {
    std::string out;
    const auto fault = append_checked_json_string(out, broken.text);
    ASSERT_TRUE(fault) << testing::PrintToString(broken.text);
    EXPECT_EQ(fault->valid_up_to, broken.valid_up_to) << testing::PrintToString(broken.text);
    EXPECT_EQ(fault->error_length, broken.error_length) << testing::PrintToString(broken.text);
  }
}

}  // namespace
}  // namespace lumevrin
