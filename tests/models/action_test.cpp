/*
 * Checks how actions pass through JSON: ActionInput read from a parsed argument tree, Action
 * written to text and read back from an export document. Reading an input is lenient, since absent
 * members take defaults, while reading an Action fails on a missing required member and gives the
 * line and column. The table runners expect_tree_reads and expect_text_reads take cases that pair
 * a JSON text with a value or an exact message.
 */
#include "models/action.hpp"

#include <gtest/gtest.h>

#include "models/reader_cases.hpp"

namespace lumevrin::models {
namespace {

using testing::changed;
using testing::ReaderCase;

std::expected<ActionInput, std::string> refused(std::string message) {
  return testing::refused<ActionInput>(std::move(message));
}
// States an expected value as the defaults plus one change, so a case shows what differs from an
// empty object.
template <class Change>
ActionInput input_with(Change change) {
  return changed(ActionInput{}, change);
}

TEST(ActionInputTest, ReadsTheArgumentTree) {
  // Null is judged by the member's type: an optional text takes it as absent, a plain text or a
  // list refuses it. In the case with two bad members, title comes first in the JSON and in the
  // struct, yet the error is about status.
  const std::vector<ReaderCase<ActionInput>> cases = {
      {"empty object: status \"to do\", empty texts and list, no optional values", "{}",
       input_with([](ActionInput& a) {
         // Checks the default object itself and changes nothing. Without these lines the case
         // would just compare one default with another.
         EXPECT_EQ(a.status, "to do");
         EXPECT_TRUE(a.title.empty() && a.scheduled_date.empty() && a.to_person_ids.empty());
       })},
      {"every member",
       R"({"title":"Call","status":"done","preparation":"<p>a</p>","conclusion":"<p>b</p>",
           "scheduledDate":"2024-05-01T09:00:00.000Z","completedDate":"2024-05-01T10:00:00.000Z",
           "discussionType":"call","toPersonIds":["p1","p2"]})",
       ActionInput{"Call", "done", "<p>a</p>", "<p>b</p>", "2024-05-01T09:00:00.000Z",
                   "2024-05-01T10:00:00.000Z", "call", {"p1", "p2"}}},
      {"empty status stays empty", R"({"status":""})",
       input_with([](ActionInput& a) { a.status = ""; })},
      {"null preparation reads like an absent one", R"({"preparation":null})", ActionInput{}},
      {"snake_case date is skipped", R"({"scheduled_date":"2024-05-01"})", ActionInput{}},
      {"empty person list", R"({"toPersonIds":[]})", ActionInput{}},
      {"status null does not fall back to the default", R"({"status":null})",
       refused("invalid type: null, expected a string")},
      {"toPersonIds null", R"({"toPersonIds":null})",
       refused("invalid type: null, expected a sequence")},
      {"toPersonIds with a number", R"({"toPersonIds":[1]})",
       refused("invalid type: integer `1`, expected a string")},
      {"status is visited before title", R"({"title":null,"status":7})",
       refused("invalid type: integer `7`, expected a string")},
      {"array form is refused", R"(["Call","done",null,null,"",null,null])",
       refused("invalid type: sequence, expected struct ActionInput")},
      {"not an object", "12", refused("invalid type: integer `12`, expected struct ActionInput")},
  };
  testing::expect_tree_reads(read_action_input, cases);
}

// Leaves the optional members empty. The writing and the reading test both rely on its exact
// values.
Action minimal_action() {
  Action action;
  action.id = "a1";
  action.title = "Call";
  action.status = "to do";
  action.scheduled_date = "2024-05-01";
  action.created_at = "t1";
  action.updated_at = "t2";
  return action;
}

TEST(ActionTest, WritesAllElevenMembersInDeclarationOrder) {
  EXPECT_EQ(to_json(minimal_action()),
            R"({"id":"a1","title":"Call","status":"to do","preparation":null,"conclusion":null,)"
            R"("scheduledDate":"2024-05-01","completedDate":null,"discussionType":null,)"
            R"("toPersonIds":[],"createdAt":"t1","updatedAt":"t2"})");
}

TEST(ActionTest, ReadsFromTheExportDocumentsText) {
  const std::vector<ReaderCase<Action>> cases = {
      {"without optional members",
       R"({"id":"a1","title":"Call","status":"to do","scheduledDate":"2024-05-01",
           "toPersonIds":[],"createdAt":"t1","updatedAt":"t2"})",
       minimal_action()},
      {"without updatedAt",
       "{\"id\":\"a1\",\"title\":\"Call\",\"status\":\"to do\",\"scheduledDate\":\"d\",\n"
       "\"toPersonIds\":[],\"createdAt\":\"t1\"}",
       testing::refused<Action>("missing field `updatedAt` at line 2 column 34")},
      {"without title and createdAt names title",
       R"({"id":"a1","status":"to do","scheduledDate":"d","toPersonIds":[],"updatedAt":"t2"})",
       testing::refused<Action>("missing field `title` at line 1 column 82")},
      {"toPersonIds null",
       R"({"id":"a1","toPersonIds":null})",
       testing::refused<Action>("invalid type: null, expected a sequence at line 1 column 26")},
      {"title twice", R"({"title":"a","title":"b"})",
       testing::refused<Action>("duplicate field `title` at line 1 column 14")},
      {"array form is refused", R"(["a1","Call","to do",null,null,"d",null,null,[],"t1","t2"])",
       testing::refused<Action>(
           "invalid type: sequence, expected struct Action at line 1 column 1")},
  };
  testing::expect_text_reads(read_action, cases);
}

}  // namespace
}  // namespace lumevrin::models
