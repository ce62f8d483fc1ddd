/*
 * Checks the text that JsonWriter and to_json produce, byte for byte. The same sample object is
 * written in the compact and the pretty layout, so a difference between the two expected texts is
 * a difference of layout alone. Other tests cover string escapes, a writer that starts at a deeper
 * level, the limits of 64-bit integers, and lists and optionals of a type defined here.
 */
#include "models/json_writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace lumevrin::models {
namespace {

TEST(JsonStringTest, EscapesOnlyQuoteBackslashAndControlBytes) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\dir", R"("C:\\dir")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x00\x01\x1b\x1f", 4), R"("\u0000\u0001\u001b\u001f")"},
      // Solidus, DEL and non-ASCII go out as their own bytes.
      {"a/b\x7f", "\"a/b\x7f\""},
      {"Élodie paie 5 €", "\"Élodie paie 5 €\""},
      {"", R"("")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The free function and the writer's own method must agree, so both are compared with the same
    // expected text.
    EXPECT_EQ(json_string(c.text), c.written);
    JsonWriter writer;
    writer.string(c.text);
    EXPECT_EQ(writer.text(), c.written);
  }
}

// One object with every kind of value, written in both layouts.
void write_sample(JsonWriter& writer) {
  // Each key is followed by exactly one value, and a nested object counts as that value once its
  // end_object is called. The empty list and empty object are there because the pretty layout must
  // keep them on one line.
  writer.begin_object();
  writer.key("text").string("x");
  writer.key("none").optional_string(std::nullopt);
  writer.key("empty").string_list({});
  writer.key("list").string_list({"a", "b"});
  writer.key("negative").integer(-5);
  // An optional that holds 0 must be written as 0; null is for an optional without a value.
  writer.key("zero").optional_integer(std::optional<std::int32_t>(0));
  writer.key("object").begin_object().key("inner").integer(1).end_object();
  writer.key("nothing").begin_object().end_object();
  writer.key("flag").boolean(true);
  writer.end_object();
}

TEST(JsonWriterTest, CompactLayoutHasNoWhitespace) {
  JsonWriter writer;
  write_sample(writer);
  EXPECT_EQ(writer.text(),
            R"({"text":"x","none":null,"empty":[],"list":["a","b"],"negative":-5,"zero":0,)"
            R"("object":{"inner":1},"nothing":{},"flag":true})");
}

TEST(JsonWriterTest, PrettyLayoutIndentsTwoSpacesPerLevelWithoutFinalLineEnd) {
  JsonWriter writer(JsonLayout::pretty);
  write_sample(writer);
  EXPECT_EQ(writer.text(),
            "{\n"
            "  \"text\": \"x\",\n"
            "  \"none\": null,\n"
            "  \"empty\": [],\n"
            "  \"list\": [\n"
            "    \"a\",\n"
            "    \"b\"\n"
            "  ],\n"
            "  \"negative\": -5,\n"
            "  \"zero\": 0,\n"
            "  \"object\": {\n"
            "    \"inner\": 1\n"
            "  },\n"
            "  \"nothing\": {},\n"
            "  \"flag\": true\n"
            "}");
}

TEST(JsonWriterTest, PrettyLayoutStartsAtTheGivenDepth) {
  // The opening brace gets no indentation, as the caller is already at the right place in its
  // line. At depth 2 the members get (2 + 1) * 2 = 6 spaces, list elements 8 and the closing brace
  // 4.
  JsonWriter writer(JsonLayout::pretty, 2);
  writer.begin_object().key("ids").string_list({"a"}).end_object();
  EXPECT_EQ(writer.text(),
            "{\n"
            "      \"ids\": [\n"
            "        \"a\"\n"
            "      ]\n"
            "    }");
}

TEST(JsonWriterTest, IntegersKeepTheirFullRange) {
  JsonWriter writer;
  // The largest unsigned value, 18446744073709551615, does not fit a signed 64-bit integer and so
  // needs its own method.
  writer.begin_array()
      .integer(std::numeric_limits<std::int64_t>::min())
      .integer(std::numeric_limits<std::int64_t>::max())
      .unsigned_integer(std::numeric_limits<std::uint64_t>::max())
      .optional_integer(std::optional<std::int64_t>())
      .end_array();
  EXPECT_EQ(writer.text(),
            "[-9223372036854775808,9223372036854775807,18446744073709551615,null]");
}

struct Item {
  int value;
};
// to_json finds this overload through the namespace of Item, also for a vector or optional of
// Item, so the two must stay in the same namespace.
void write_json(JsonWriter& writer, const Item& item) { writer.integer(item.value); }

TEST(JsonWriterTest, ToJsonWritesListsAndOptionalsOfAnyWritableType) {
  EXPECT_EQ(to_json(Item{7}), "7");
  EXPECT_EQ(to_json(std::vector<Item>{}), "[]");
  EXPECT_EQ(to_json(std::vector<Item>{{1}, {2}}), "[1,2]");
  EXPECT_EQ(to_json(std::optional<Item>{}), "null");
  EXPECT_EQ(to_json(std::optional<Item>{Item{3}}), "3");
}

}  // namespace
}  // namespace lumevrin::models
