#include <gtest/gtest.h>

#include "models/json_text.hpp"
#include "models/json_text_reader.hpp"
#include "models/json_writer.hpp"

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

// A list taken as already written must give the same bytes when read and written again; the
// others are the forms the reader accepts (or refuses) that a writer would not give back.
TEST(JsonText, TellsACompactTextListFromOtherForms) {
  const std::pair<std::string, bool> cases[] = {
      {"[]", true},
      {R"([""])", true},
      {R"(["a@b.fr"])", true},
      {R"(["a@b.fr","caf\u00e9"])", false},
      {"[\"caf\xC3\xA9\",\"x\x7F\"]", true},
      {R"(["a", "b"])", false},
      {R"([ "a"])", false},
      {R"(["a",])", false},
      {R"(["a""b"])", false},
      {R"(["a\"b"])", false},
      {R"(["a\/b"])", false},
      {"[\"tab\there\"]", false},
      {R"(["a)", false},
      {R"([")", false},
      {R"([1])", false},
      {R"(["a",1])", false},
      {"", false},
      {"[", false},
      {R"({"a":1})", false},
      {"null", false},
  };
  for (const auto& [json, compact] : cases) {
    EXPECT_EQ(is_compact_text_list(json), compact) << json;
    if (!compact) continue;
    models::JsonTextReader reader(json);
    auto texts = reader.read_text_list();
    ASSERT_TRUE(texts && reader.finish()) << json;
    models::JsonWriter writer;
    writer.string_list(*texts);
    EXPECT_EQ(writer.text(), json);
  }
}

}  // namespace
}  // namespace lumevrin
