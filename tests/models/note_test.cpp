/*
 * Checks how a NoteInput is read from an argument tree and how a Note is written as JSON. The
 * reading cases run through one table, where each row expects either a filled input or an exact
 * error message; the writing test compares whole texts.
 */
#include "models/note.hpp"

#include <gtest/gtest.h>

#include "models/reader_cases.hpp"

namespace lumevrin::models {
namespace {

using testing::ReaderCase;

std::expected<NoteInput, std::string> refused(std::string message) {
  return testing::refused<NoteInput>(std::move(message));
}

TEST(NoteInputTest, ReadsTheArgumentTreeWithItsTwoRequiredMembers) {
  // The messages carry no line or column, unlike those for documents read from text. A missing
  // content becomes an empty text, but a null content is refused. Types of present members are
  // checked before missing ones are reported: {"content":1} complains about the integer, although
  // entityType and entityId are absent too.
  const std::vector<ReaderCase<NoteInput>> cases = {
      {"all three", R"({"entityType":"person","entityId":"p1","content":"<p>hi</p>"})",
       NoteInput{"person", "p1", "<p>hi</p>"}},
      {"without content: empty content", R"({"entityType":"person","entityId":"p1"})",
       NoteInput{"person", "p1", ""}},
      {"empty texts are texts", R"({"entityType":"","entityId":""})", NoteInput{}},
      {"without entityType", R"({"entityId":"p1"})", refused("missing field `entityType`")},
      {"without both names entityType first", "{}", refused("missing field `entityType`")},
      {"without entityId", R"({"entityType":"person"})", refused("missing field `entityId`")},
      {"snake_case entity_type is unknown", R"({"entity_type":"person","entityId":"p1"})",
       refused("missing field `entityType`")},
      {"content null", R"({"entityType":"person","entityId":"p1","content":null})",
       refused("invalid type: null, expected a string")},
      {"a wrong type is met before the missing member", R"({"content":1})",
       refused("invalid type: integer `1`, expected a string")},
      {"array form is refused", R"(["person","p1"])",
       refused("invalid type: sequence, expected struct NoteInput")},
  };
  testing::expect_tree_reads(read_note_input, cases);
}

TEST(NoteTest, WritesSixTextMembers) {
  // An empty content is written as "" and not left out or turned into null.
  EXPECT_EQ(to_json(Note{"n1", "company", "c1", "", "t1", "t2"}),
            R"({"id":"n1","entityType":"company","entityId":"c1","content":"","createdAt":"t1",)"
            R"("updatedAt":"t2"})");
  EXPECT_EQ(to_json(std::optional<Note>{}), "null");
}

}  // namespace
}  // namespace lumevrin::models
