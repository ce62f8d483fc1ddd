/*
 * Drives JsonTextReader directly over small texts and compares the decoded values and the exact
 * error messages. Whole documents go through document_error, which skips one value and then asks
 * the reader to finish, so that syntax is tested apart from types. The remaining tests call the
 * typed readers for texts, lists, optional texts and integers, and check how a mismatch is worded.
 * Lines and columns in the messages count from 1.
 */
#include "models/json_text_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lumevrin::models {
namespace {

// The error of skipping one whole document, or "" when it is well-formed.
std::string document_error(std::string_view text) {
  JsonTextReader reader(text);
  // Skipping still checks the syntax of what it passes over, so faults inside the value show up
  // here.
  if (auto skipped = reader.skip_value(); !skipped) return skipped.error();
  // skip_value stops after one value; finish reports anything but whitespace behind it. In "{} x"
  // the skip succeeds and finish names the x at column 4.
  if (auto end = reader.finish(); !end) return end.error();
  return "";
}

TEST(JsonTextReaderTest, AcceptsWellFormedDocumentsWithSurroundingWhitespace) {
  EXPECT_EQ(document_error(" {\"a\": [1, -2.5e3, 0, true, false, null, {\"b\": \"\\u00e9\"}], "
                           "\"\": {}}\r\n\t"),
            "");
  // This is the deepest nesting accepted. The syntax error table holds the other side of the
  // limit, where the 129th bracket is refused at column 129.
  EXPECT_EQ(document_error(std::string(128, '[') + std::string(128, ']')), "")
      << "128 levels of nesting inside a skipped value are fine";
}

TEST(JsonTextReaderTest, SyntaxErrorsNameTheFaultAndWhereItBegins) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 1"},
      {"  \n ", "EOF while parsing a value at line 2 column 2"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"{} x", "trailing characters at line 1 column 4"},
      {"{}\n\n{}", "trailing characters at line 3 column 1"},
      {"{\n  \"a\" 1\n}", "expected `:` at line 2 column 7"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 7"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"[1,", "EOF while parsing a list at line 1 column 4"},
      {"\"ab", "EOF while parsing a string at line 1 column 4"},
      {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 "
                   "column 3"},
      {"\"\\x\"", "invalid escape at line 1 column 3"},
      {"\"\\u12g4\"", "invalid escape at line 1 column 6"},
      {"\"\\ud800\"", "lone surrogate in hex escape at line 1 column 2"},
      {"\"\\ud800\\u0041\"", "lone surrogate in hex escape at line 1 column 2"},
      {"\"\\udc00\"", "lone surrogate in hex escape at line 1 column 2"},
      {"\"\xff\"", "invalid UTF-8 in string at line 1 column 2"},
      {"\"\xc3\"", "invalid UTF-8 in string at line 1 column 2"},
      {"\"\xed\xa0\x80\"", "invalid UTF-8 in string at line 1 column 2"},
      {"\"\xc0\xaf\"", "invalid UTF-8 in string at line 1 column 2"},
      {"01", "invalid number at line 1 column 2"},
      {"-", "EOF while parsing a value at line 1 column 2"},
      {"-a", "invalid number at line 1 column 2"},
      {"1.", "invalid number at line 1 column 3"},
      {"1e+", "invalid number at line 1 column 4"},
      {"1e400", "number out of range at line 1 column 1"},
      {"tru", "EOF while parsing a value at line 1 column 4"},
      {"nul1", "expected ident at line 1 column 4"},
      {"'a'", "expected value at line 1 column 1"},
      {std::string(129, '['), "recursion limit exceeded at line 1 column 129"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(document_error(c.text), c.error);
  }
}

TEST(JsonTextReaderTest, DecodesEveryEscapeAndKeepsUtf8) {
  JsonTextReader reader(R"("q\"b\\s\/\b\f\n\r\t\u00e9\u20AC\ud83d\ude00\u0000 é€")");
  const auto text = reader.read_text();
  ASSERT_TRUE(text.has_value()) << text.error();
  // The zero byte is added as a char, because a std::string built from a plain literal would end
  // at it and lose the rest.
  EXPECT_EQ(*text,
            std::string("q\"b\\s/\b\f\n\r\t\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80") + '\0' +
                " é€");
}

TEST(JsonTextReaderTest, ValueReadersNameWhatTheyFoundAndWhatTheyExpected) {
  // The first element is a proper string, so the error must come from the second one and point at
  // it, column 7, instead of at the start of the list.
  JsonTextReader reader("[\"a\", 1]");
  EXPECT_EQ(reader.read_text_list().error(),
            "invalid type: integer `1`, expected a string at line 1 column 7");
  EXPECT_EQ(JsonTextReader("null").read_text_list().error(),
            "invalid type: null, expected a sequence at line 1 column 1");
  EXPECT_EQ(JsonTextReader("\n  {}").read_text().error(),
            "invalid type: map, expected a string at line 2 column 3");
  EXPECT_EQ(JsonTextReader("[]").read_text().error(),
            "invalid type: sequence, expected a string at line 1 column 1");
  // An optional text accepts null, yet the message for another type still says "a string", the
  // same words as for a required text.
  EXPECT_EQ(JsonTextReader("false").read_optional_text().error(),
            "invalid type: boolean `false`, expected a string at line 1 column 1");
  // Two layers are checked: the read itself succeeds, and the value inside is an empty optional. A
  // null is therefore not an error here.
  const auto none = JsonTextReader(" null").read_optional_text();
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(*none, std::nullopt);
}

TEST(JsonTextReaderTest, IntegersMustBeWrittenWholeAndFitTheirType) {
  struct Case {
    std::string text;
    IntegerKind kind;
    // 64 bits wide for each kind, so that one table can hold the largest u32, 4294967295, next to
    // negative i32 values.
    std::expected<std::int64_t, std::string> read;
  };
  // Each range is tried at its edge and one step beyond, such as 2147483647 and 2147483648 for
  // i32. Out of range is an "invalid value", while a fraction or exponent is an "invalid type"
  // even when the number is whole: 1e0 is refused and shown as 1.0. 9223372036854775808 is too big
  // for i64 but still fits 64 unsigned bits, so it is reported as an integer.
  const Case cases[] = {
      {"2147483647", kInt32, 2147483647},
      {"-2147483648", kInt32, -2147483648LL},
      {"-0", kInt32, 0},
      {"2147483648", kInt32,
       std::unexpected("invalid value: integer `2147483648`, expected i32 at line 1 column 1")},
      {"-2147483649", kInt32,
       std::unexpected("invalid value: integer `-2147483649`, expected i32 at line 1 column 1")},
      {"2.0", kInt32,
       std::unexpected("invalid type: floating point `2.0`, expected i32 at line 1 column 1")},
      {"1e0", kInt32,
       std::unexpected("invalid type: floating point `1.0`, expected i32 at line 1 column 1")},
      {"\"3\"", kInt32,
       std::unexpected("invalid type: string \"3\", expected i32 at line 1 column 1")},
      {"9223372036854775807", kInt64, INT64_MAX},
      {"-9223372036854775808", kInt64, INT64_MIN},
      {"9223372036854775808", kInt64,
       std::unexpected(
           "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 1")},
      // Past 64 bits a JSON integer is held as floating point.
      {"18446744073709551616", kInt64,
       std::unexpected("invalid type: floating point `18446744073709551616.0`, expected i64 at "
                       "line 1 column 1")},
      {"4294967295", kUint32, 4294967295LL},
      {"4294967296", kUint32,
       std::unexpected("invalid value: integer `4294967296`, expected u32 at line 1 column 1")},
      {"-1", kUint32,
       std::unexpected("invalid value: integer `-1`, expected u32 at line 1 column 1")},
      {"\n  true", kUint32,
       std::unexpected("invalid type: boolean `true`, expected u32 at line 2 column 3")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = JsonTextReader(c.text).read_integer(c.kind);
    if (c.read) {
      // error() may be called only when there is no value, hence the test before it is used for
      // the message.
      EXPECT_EQ(read, c.read) << (read ? "" : read.error());
    } else {
      // Must stop the test on an unexpected success, because the next line calls error().
      ASSERT_FALSE(read.has_value());
      EXPECT_EQ(read.error(), c.read.error());
    }
  }
}

}  // namespace
}  // namespace lumevrin::models
