#include <gtest/gtest.h>

#include "models/json_text.hpp"

namespace lumevrin {
namespace {

// Escapes placed around the eight-byte steps of the fast path, in plain and multi-byte text.
TEST(JsonText, EscapesWhereverTheByteFalls) {
  const std::pair<std::string, std::string> cases[] = {
      {"", R"("")"},
      {"plain text that needs nothing", R"("plain text that needs nothing")"},
      {"1234567\"", R"("1234567\"")"},
      {"12345678\\", R"("12345678\\")"},
      {std::string("abcdefghijklmno\x1b", 16), R"("abcdefghijklmno\u001b")"},
      {"line one\nline two\ttab\r\f\b", R"("line one\nline two\ttab\r\f\b")"},
      {std::string("\0", 1), R"("\u0000")"},
      {"caf\xC3\xA9 \xE2\x82\xAC / \x7F ok \"quoted\"", "\"caf\xC3\xA9 \xE2\x82\xAC / \x7F ok \\\"quoted\\\"\""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(json_string(text), expected) << text;
}

}  // namespace
}  // namespace lumevrin
