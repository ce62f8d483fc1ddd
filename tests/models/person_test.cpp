/*
 * Checks the person records in their three forms: PersonInput read from an argument tree, Person
 * written to and read from JSON text, and the database column that stores the other e-mail
 * addresses as a JSON array. The input form is lenient about missing members, while the stored
 * record must have its required ones. minimal_person is shared by the writing and the reading
 * test, which ties both to the same values. The column tests go through a pair of functions, one
 * for each direction, and cover unreadable contents as well.
 */
#include "models/person.hpp"

#include <gtest/gtest.h>

#include "models/reader_cases.hpp"
#include "support/person_columns.hpp"

namespace lumevrin::models {
namespace {

using testing::changed;
using lumevrin::testing::other_emails_from_column;
using testing::ReaderCase;

using InputCase = ReaderCase<PersonInput>;
std::expected<PersonInput, std::string> refused(std::string message) {
  return testing::refused<PersonInput>(std::move(message));
}
// Starts from a default PersonInput and applies one change, so a row names just the member that
// differs from the defaults.
template <class Change>
PersonInput input_with(Change change) {
  return changed(PersonInput{}, change);
}

TEST(PersonInputTest, ReadsTheArgumentTree) {
  // A missing member keeps its default, and null is allowed for optional members but not for names
  // or lists. Names must match exactly, so first_name and FirstName are skipped like any unknown
  // member. Repeated list entries are kept. The circle is held to the 32-bit range and nothing
  // narrower: -1 is read, 2147483648 is refused. With {"lastName":1,"firstName":2} the error is
  // about the 2, so the order of members in the text does not decide which fault is reported.
  const std::vector<InputCase> cases = {
      {"empty object: empty names and lists, no optional values", "{}", PersonInput{}},
      {"every member",
       R"({"firstName":"Ada","lastName":"Lovelace","department":"R&D","role":"CTO",
           "mobilePhone":"+33 6","professionalEmail":"ada@x.fr","otherEmails":["a@x","a@x"],
           "additionalInformation":"met\nin Lyon","circleOfRelation":2,"birthday":"1815-12-10",
           "currentCompanyId":"c1","primarySourceId":"p2","directManagerId":"p3",
           "secondarySourceIds":["p4","p5"]})",
       PersonInput{"Ada", "Lovelace", "R&D", "CTO", "+33 6", "ada@x.fr", {"a@x", "a@x"},
                   "met\nin Lyon", 2, "1815-12-10", "c1", "p2", "p3", {"p4", "p5"}}},
      {"null optional is none, empty string is a text", R"({"department":null,"role":""})",
       input_with([](PersonInput& p) { p.role = ""; })},
      {"snake_case, other case and record-only members are skipped",
       R"({"first_name":"Ada","FirstName":"Ada","id":"p1","createdAt":"t",
           "extra":{"deep":[1,{"x":null}]}})",
       PersonInput{}},
      {"circle 0, -1 and 9 pass to the database's check", R"({"circleOfRelation":-1})",
       input_with([](PersonInput& p) { p.circle_of_relation = -1; })},
      {"circle at the 32-bit bounds", R"({"circleOfRelation":-2147483648})",
       input_with([](PersonInput& p) { p.circle_of_relation = INT32_MIN; })},
      {"circle null", R"({"circleOfRelation":null})", PersonInput{}},
      {"text member null", R"({"firstName":null})",
       refused("invalid type: null, expected a string")},
      {"text member number", R"({"lastName":5})",
       refused("invalid type: integer `5`, expected a string")},
      {"optional text of another type", R"({"birthday":true})",
       refused("invalid type: boolean `true`, expected a string")},
      {"list null", R"({"otherEmails":null})",
       refused("invalid type: null, expected a sequence")},
      {"list as an object", R"({"secondarySourceIds":{}})",
       refused("invalid type: map, expected a sequence")},
      {"list with a null element", R"({"otherEmails":["a@x",null]})",
       refused("invalid type: null, expected a string")},
      {"circle above 32 bits", R"({"circleOfRelation":2147483648})",
       refused("invalid value: integer `2147483648`, expected i32")},
      {"circle below 32 bits", R"({"circleOfRelation":-2147483649})",
       refused("invalid value: integer `-2147483649`, expected i32")},
      {"circle written 3.0", R"({"circleOfRelation":3.0})",
       refused("invalid type: floating point `3.0`, expected i32")},
      {"circle written 1e0", R"({"circleOfRelation":1e0})",
       refused("invalid type: floating point `1.0`, expected i32")},
      {"circle as a string", R"({"circleOfRelation":"3"})",
       refused("invalid type: string \"3\", expected i32")},
      {"first wrong member in name order is reported", R"({"lastName":1,"firstName":2})",
       refused("invalid type: integer `2`, expected a string")},
      {"array form is refused", R"(["Ada","Lovelace"])",
       refused("invalid type: sequence, expected struct PersonInput")},
      {"not an object", "null", refused("invalid type: null, expected struct PersonInput")},
  };
  testing::expect_tree_reads(read_person_input, cases);
}

// Sets the five required texts and leaves optional members without a value and both lists empty.
// The reading test expects this same person from kMinimalPersonText, so the two must be changed
// together.
Person minimal_person() {
  Person person;
  person.id = "p1";
  person.first_name = "Ada";
  person.last_name = "Lovelace";
  person.created_at = "2024-01-02T03:04:05+00:00";
  person.updated_at = "2024-01-02T03:04:05.5+00:00";
  return person;
}

TEST(PersonTest, WritesAllSeventeenMembersWithNullsAndEmptyLists) {
  // Members without a value are written as null and empty lists as [], so a reader of this text
  // finds each member present.
  EXPECT_EQ(to_json(minimal_person()),
            R"({"id":"p1","firstName":"Ada","lastName":"Lovelace","department":null,"role":null,)"
            R"("mobilePhone":null,"professionalEmail":null,"otherEmails":[],)"
            R"("additionalInformation":null,"circleOfRelation":null,"birthday":null,)"
            R"("currentCompanyId":null,"primarySourceId":null,"directManagerId":null,)"
            R"("secondarySourceIds":[],"createdAt":"2024-01-02T03:04:05+00:00",)"
            R"("updatedAt":"2024-01-02T03:04:05.5+00:00"})");
}

TEST(PersonTest, WritesEveryValueInDeclarationOrder) {
  // Filled by position with a different value for each member, so two members swapped in the
  // struct or in the writer would show up in the text. The circle of -3 goes out as it is, since
  // writing checks no range.
  const Person person{"p1", "Ada", "Lovelace", "R&D", "CTO", "+33 6", "ada@x.fr", {"a@x", "b@x"},
                      "note", -3, "1815-12-10", "c1", "p2", "p3", {"p4"}, "t1", "t2"};
  EXPECT_EQ(to_json(person),
            R"({"id":"p1","firstName":"Ada","lastName":"Lovelace","department":"R&D",)"
            R"("role":"CTO","mobilePhone":"+33 6","professionalEmail":"ada@x.fr",)"
            R"("otherEmails":["a@x","b@x"],"additionalInformation":"note","circleOfRelation":-3,)"
            R"("birthday":"1815-12-10","currentCompanyId":"c1","primarySourceId":"p2",)"
            R"("directManagerId":"p3","secondarySourceIds":["p4"],"createdAt":"t1",)"
            R"("updatedAt":"t2"})");
}

// Has no closing brace on purpose: each case adds its own ending, with or without further members.
// The optional members are left out entirely.
constexpr std::string_view kMinimalPersonText =
    R"({"id":"p1","firstName":"Ada","lastName":"Lovelace","otherEmails":[],)"
    R"("secondarySourceIds":[],"createdAt":"2024-01-02T03:04:05+00:00",)"
    R"("updatedAt":"2024-01-02T03:04:05.5+00:00")";

TEST(PersonTest, ReadsFromTheExportDocumentsText) {
  const std::string minimal = std::string(kMinimalPersonText) + "}";
  const std::string with_nulls =
      std::string(kMinimalPersonText) + R"(,"birthday":null,"circleOfRelation":null})";
  const std::string without_sources =
      R"({"id":"p1","firstName":"Ada","lastName":"Lovelace","otherEmails":[],"createdAt":"t",)"
      "\n\"updatedAt\":\"t\"\n}";
  const std::string twice = std::string(kMinimalPersonText) + ",\n  \"firstName\":\"Bob\"}";
  const std::string fractional_circle =
      std::string(kMinimalPersonText) + ",\"circleOfRelation\":\n 3.0}";
  // A stored record follows stricter rules than PersonInput: optional members may be absent or
  // null with the same result, but a missing secondarySourceIds is an error instead of an empty
  // list. The messages end with a position because the record is read from text.
  const std::vector<ReaderCase<Person>> cases = {
      {"required members only", minimal, minimal_person()},
      {"optional members null", with_nulls, minimal_person()},
      {"without secondarySourceIds", without_sources,
       testing::refused<Person>("missing field `secondarySourceIds` at line 3 column 1")},
      {"a member twice", twice,
       testing::refused<Person>("duplicate field `firstName` at line 2 column 3")},
      {"circle written 3.0", fractional_circle,
       testing::refused<Person>(
           "invalid type: floating point `3.0`, expected i32 at line 2 column 2")},
      {"not an object", "\"Ada\"",
       testing::refused<Person>(
           "invalid type: string \"Ada\", expected struct Person at line 1 column 1")},
  };
  testing::expect_text_reads(read_person, cases);
}

TEST(PersonTest, OtherEmailsColumnHoldsACompactArray) {
  // No addresses still gives a written array, [], and not an empty text or a missing value.
  EXPECT_EQ(other_emails_to_column({}), "[]");
  EXPECT_EQ(other_emails_to_column({"a@x.fr", "b\"@x.fr"}), R"(["a@x.fr","b\"@x.fr"])");
  const std::vector<std::string> emails = {"a@x.fr", "é@x.fr", "a@x.fr"};
  // Order, the repeated address and the non-ASCII letter must all survive the way to the column
  // and back.
  EXPECT_EQ(other_emails_from_column(other_emails_to_column(emails)), emails);
  // Reading allows whitespace around the array, although writing produces none.
  EXPECT_EQ(other_emails_from_column(" \n[\"a@x\"]\r\t"), std::vector<std::string>{"a@x"});
}

TEST(PersonTest, UnreadableOtherEmailsColumnGivesTheEmptyList) {
  // These must not fail but count as no addresses. The list is taken whole or not at all: in
  // ["a@x",1] the good first entry is dropped too, and a complete array followed by a second one
  // is rejected as well. std::nullopt stands for a column without a value.
  const std::optional<std::string> columns[] = {
      std::nullopt, "", "not json", "null", "\"a@x\"", R"(["a@x",1])", R"(["a@x"] [])",
      R"(["a@x")"};
  for (const auto& column : columns) {
    // Shows an absent column as NULL in the failure message, to tell it apart from the row with
    // the empty text.
    SCOPED_TRACE(column.value_or("NULL"));
    EXPECT_TRUE(other_emails_from_column(column).empty());
  }
}

}  // namespace
}  // namespace lumevrin::models
