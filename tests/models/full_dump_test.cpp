/*
 * Checks the JSON text of a whole database dump in both directions: full_dump_to_json turns a
 * FullDump into indented text, and json_parse_full_dump turns text back into a FullDump or an
 * error message. One sample dump and its exact text serve the writing test and the
 * write-read-write test. A table of small documents then pins down what the parser accepts and the
 * exact wording and position of each refusal. Most of those documents are glued together from the
 * same four empty lists, so each row shows just the part it is about.
 */
#include "models/full_dump.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "models/reader_cases.hpp"

namespace lumevrin::models {
namespace {

// A default FullDump already carries version 1, so the number appears without being set. Empty
// lists stay on one line as [], which is what keeps the count at seven lines, and nothing follows
// the last brace.
TEST(FullDumpTest, EmptyDatabaseGivesSevenLinesWithoutFinalLineEnd) {
  EXPECT_EQ(full_dump_to_json(FullDump{}),
            "{\n"
            "  \"persons\": [],\n"
            "  \"companies\": [],\n"
            "  \"actions\": [],\n"
            "  \"projects\": [],\n"
            "  \"version\": 1\n"
            "}");
}

// The values are picked to exercise the writer: accented letters and a euro sign, quotes, a
// backslash, a tab, a line break and an escape byte, plus optional members that are set and others
// that are not. Any change here must be matched in kSampleText.
FullDump sample_dump() {
  FullDump dump;
  Person person;
  person.id = "p1";
  person.first_name = "Élodie";
  person.last_name = "Durand";
  person.department = "Ventes";
  person.professional_email = "e@x.fr";
  person.other_emails = {"a@x.fr", "b@x.fr"};
  person.additional_information = "Line 1\nLine \"2\"\t\\ end\x1b";
  person.circle_of_relation = 2;
  person.current_company_id = "c1";
  person.created_at = "2024-01-02T03:04:05+00:00";
  person.updated_at = "2024-01-02T03:04:05.123+00:00";
  dump.persons.push_back(person);
  // Filled by position, so the order of the struct's members matters. Each {} in an optional
  // member's place comes out as null: here website, size, description and parentCompanyId.
  dump.companies.push_back(Company{"c1", "Acme & Fils", {}, "Industrie", {}, 1200, {}, 1, {},
                                   {"j1"}, "t1", "t2"});
  dump.actions.push_back(Action{"a1", "Appel €", "done", "<p>x</p>", {},
                                "2024-05-01T09:00:00.000Z", {}, "call", {"p1"}, "t1", "t2"});
  dump.projects.push_back(Project{"j1", "CRM", {}, "Active", {"c1"}, "t1", "t2"});
  return dump;
}

constexpr std::string_view kSampleText = R"({
  "persons": [
    {
      "id": "p1",
      "firstName": "Élodie",
      "lastName": "Durand",
      "department": "Ventes",
      "role": null,
      "mobilePhone": null,
      "professionalEmail": "e@x.fr",
      "otherEmails": [
        "a@x.fr",
        "b@x.fr"
      ],
      "additionalInformation": "Line 1\nLine \"2\"\t\\ end\u001b",
      "circleOfRelation": 2,
      "birthday": null,
      "currentCompanyId": "c1",
      "primarySourceId": null,
      "directManagerId": null,
      "secondarySourceIds": [],
      "createdAt": "2024-01-02T03:04:05+00:00",
      "updatedAt": "2024-01-02T03:04:05.123+00:00"
    }
  ],
  "companies": [
    {
      "id": "c1",
      "name": "Acme & Fils",
      "website": null,
      "sector": "Industrie",
      "size": null,
      "numberOfEmployees": 1200,
      "description": null,
      "priority": 1,
      "parentCompanyId": null,
      "projectIds": [
        "j1"
      ],
      "createdAt": "t1",
      "updatedAt": "t2"
    }
  ],
  "actions": [
    {
      "id": "a1",
      "title": "Appel €",
      "status": "done",
      "preparation": "<p>x</p>",
      "conclusion": null,
      "scheduledDate": "2024-05-01T09:00:00.000Z",
      "completedDate": null,
      "discussionType": "call",
      "toPersonIds": [
        "p1"
      ],
      "createdAt": "t1",
      "updatedAt": "t2"
    }
  ],
  "projects": [
    {
      "id": "j1",
      "name": "CRM",
      "description": null,
      "status": "Active",
      "companyIds": [
        "c1"
      ],
      "createdAt": "t1",
      "updatedAt": "t2"
    }
  ],
  "version": 1
})";

// Compares the full text, so member order, nulls and indentation all count. A record's brace sits
// at depth two, four spaces in; its members are at depth three with six spaces, and the elements
// of its lists have eight.
TEST(FullDumpTest, WritesRecordsAtDepthsTwoAndThreeWithSixAndEightSpaces) {
  EXPECT_EQ(full_dump_to_json(sample_dump()), kSampleText);
}

TEST(FullDumpTest, WriteReadWriteGivesTheSameText) {
  const std::string written = full_dump_to_json(sample_dump());
  const auto read = json_parse_full_dump(written);
  ASSERT_TRUE(read.has_value()) << read.error();
  // Comparing the structs catches a value lost in reading, which comparing the texts alone could
  // miss if the writer dropped the same value both times.
  EXPECT_EQ(*read, sample_dump());
  EXPECT_EQ(full_dump_to_json(*read), written);
}

// The four lists without the braces around them, so that a case can put members before or after.
// It is 54 characters long, which explains the columns expected for one-line documents further
// down.
constexpr std::string_view kEmptyLists =
    R"("persons":[],"companies":[],"actions":[],"projects":[])";

// The caller supplies the braces and commas. With "{" and ",\"version\":1" the result has 1 + 54 +
// 12 = 67 characters, so the end of input is reported at column 68.
std::string document(std::string_view before, std::string_view after) {
  std::string text(before);
  text.append(kEmptyLists).append(after);
  return text;
}

// The expected result for documents whose lists are empty and whose version is the one thing that
// differs from FullDump{}.
FullDump empty_with_version(std::uint32_t version) {
  FullDump dump;
  dump.version = version;
  return dump;
}

std::expected<FullDump, std::string> refused(std::string message) {
  return testing::refused<FullDump>(std::move(message));
}

TEST(FullDumpTest, ReadsDocumentsOfAnyMemberOrderAndRefusesBadOnes) {
  const std::string action_without_updated_at =
      "{\"persons\":[],\"companies\":[],\"projects\":[],\n"
      "\"actions\":[{\"id\":\"a1\",\"title\":\"t\",\"status\":\"s\",\"scheduledDate\":\"d\",\n"
      "  \"toPersonIds\":[],\"createdAt\":\"t1\"}],\"version\":1}";
  // Each row holds a label, the document and either the expected dump or the expected error. Many
  // rows break the line just before the faulty part to keep columns small: on a line starting with
  // "version": the value begins at column 11. A wrong value is reported where it starts, a
  // repeated member where its second name starts, and a missing member at the closing brace of its
  // object. For {"companies":[{}, that brace is at column 16. When several members are missing,
  // one is named: persons, although version is absent too.
  const std::vector<testing::ReaderCase<FullDump>> cases = {
      {"version first, then the lists", document("{\"version\":7,", "}"),
       empty_with_version(7)},
      {"version 4294967295", document("{", ",\"version\":4294967295}"),
       empty_with_version(4294967295u)},
      {"unknown members skipped, nested and repeated",
       document("{\"tags\":[{\"id\":\"t\",\"n\":[1,{}]}],\"tags\":null,", ",\"version\":1}"),
       FullDump{}},
      {"whitespace around the document", document(" \r\n\t{", ",\"version\":1}\n\n  "),
       FullDump{}},
      {"negative version", document("{", ",\n\"version\": -1}"),
       refused("invalid value: integer `-1`, expected u32 at line 2 column 12")},
      {"version above 32 bits", document("{", ",\n\"version\":4294967296}"),
       refused("invalid value: integer `4294967296`, expected u32 at line 2 column 11")},
      {"version written 1.0", document("{", ",\n\"version\":1.0}"),
       refused("invalid type: floating point `1.0`, expected u32 at line 2 column 11")},
      {"version as a string", document("{", ",\n\"version\":\"1\"}"),
       refused("invalid type: string \"1\", expected u32 at line 2 column 11")},
      {"version null", document("{", ",\n\"version\":null}"),
       refused("invalid type: null, expected u32 at line 2 column 11")},
      {"without projects",
       "{\"persons\":[],\"companies\":[],\"actions\":[],\"version\":1\n}",
       refused("missing field `projects` at line 2 column 1")},
      {"without persons and version names persons",
       "{\"companies\":[],\"actions\":[],\"projects\":[]\n}",
       refused("missing field `persons` at line 2 column 1")},
      {"a list twice", document("{", ",\n\"actions\":[],\"version\":1}"),
       refused("duplicate field `actions` at line 2 column 1")},
      {"a list null", "{\"persons\":\n null}",
       refused("invalid type: null, expected a sequence at line 2 column 2")},
      {"an empty record names its first required member", "{\"companies\":[{},\n 1]}",
       refused("missing field `id` at line 1 column 16")},
      {"a list element of another type", "{\"companies\":[\n 1]}",
       refused("invalid type: integer `1`, expected struct Company at line 2 column 2")},
      {"an action without updatedAt fails the whole document", action_without_updated_at,
       refused("missing field `updatedAt` at line 3 column 36")},
      {"a syntax fault inside a skipped member", "{\"extra\":[1,\n,2]}",
       refused("expected value at line 2 column 1")},
      {"text after the document", document("{", ",\"version\":1}\n x"),
       refused("trailing characters at line 2 column 2")},
      {"a second document", document("{", ",\"version\":1}{}"),
       refused("trailing characters at line 1 column 69")},
      {"byte-order mark", document("\xEF\xBB\xBF{", ",\"version\":1}"),
       refused("expected value at line 1 column 1")},
      {"empty file", "", refused("EOF while parsing a value at line 1 column 1")},
      {"whitespace only", " \n ", refused("EOF while parsing a value at line 2 column 2")},
      {"cut short", document("{", ",\"version\":1"),
       refused("EOF while parsing an object at line 1 column 68")},
      {"array form is refused", "[[],[],[],[],1]",
       refused("invalid type: sequence, expected struct FullDump at line 1 column 1")},
      {"not an object", "1", refused("invalid type: integer `1`, expected struct FullDump at line "
                                     "1 column 1")},
  };
  for (const auto& c : cases) {
    // Adds the row's label to a failure message, since the rows share the same checking line.
    SCOPED_TRACE(c.label);
    testing::expect_case(c, json_parse_full_dump(c.json));
  }
}

}  // namespace
}  // namespace lumevrin::models
