/*
 * Checks that tag input is read from a JSON argument tree and that tags and the tag id map are
 * written as exact JSON. The reading test hands a table of cases to the shared expect_tree_reads,
 * which parses each text and compares the whole record or the whole error message. The writing
 * tests compare complete strings, so member order and the explicit null colour count too.
 */
#include "models/tag.hpp"

#include <gtest/gtest.h>

#include "models/reader_cases.hpp"

namespace lumevrin::models {
namespace {

using testing::ReaderCase;

// Fixes the record type once, so a table row that expects an error needs to give only the message.
std::expected<TagInput, std::string> refused(std::string message) {
  return testing::refused<TagInput>(std::move(message));
}

TEST(TagInputTest, ReadsTheArgumentTree) {
  const std::vector<ReaderCase<TagInput>> cases = {
      {"empty object", "{}", TagInput{}},
      {"name and colour", R"({"name":"VIP","color":"#6366f1"})", TagInput{"VIP", "#6366f1"}},
      {"only a colour: empty name", R"({"color":"#fff"})", TagInput{"", "#fff"}},
      {"colour null reads like no colour", R"({"name":"VIP","color":null})", TagInput{"VIP", {}}},
      {"unknown members skipped", R"({"id":"t1","Name":"x"})", TagInput{}},
      {"name null", R"({"name":null})", refused("invalid type: null, expected a string")},
      {"colour as a number", R"({"color":6})",
       refused("invalid type: integer `6`, expected a string")},
      {"array form is refused", R"(["VIP",null])",
       refused("invalid type: sequence, expected struct TagInput")},
  };
  testing::expect_tree_reads(read_tag_input, cases);
}

TEST(TagTest, WritesTheTagWithNullForNoColour) {
  EXPECT_EQ(to_json(Tag{"t1", "VIP", std::nullopt, "t0"}),
            R"({"id":"t1","name":"VIP","color":null,"createdAt":"t0"})");
  EXPECT_EQ(to_json(std::vector<Tag>{{"t1", "A", "#fff", "t0"}, {"t2", "B", {}, "t0"}}),
            R"([{"id":"t1","name":"A","color":"#fff","createdAt":"t0"},)"
            R"({"id":"t2","name":"B","color":null,"createdAt":"t0"}])");
}

// An id may stand under several owners, as t1 does here.
TEST(TagTest, WritesTheTagIdMapAsOneObjectPerOwner) {
  EXPECT_EQ(to_json(TagIdMap{}), "{}");
  EXPECT_EQ(to_json(TagIdMap{{"p1", {"t1", "t2", "t3"}}, {"p2", {"t1"}}}),
            R"({"p1":["t1","t2","t3"],"p2":["t1"]})");
}

}  // namespace
}  // namespace lumevrin::models
