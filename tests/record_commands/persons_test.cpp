/*
 * Runs the person commands against a real database and checks what is particular to persons: the
 * order by two names, the e-mail list stored as JSON text, the circle limits, and the links that
 * lead from persons to other persons. Because both ends of such a link are persons, the tests look
 * at each direction separately. Stored values are read with direct SQL where the command's answer
 * would hide a difference, such as NULL against an empty list.
 */
#include "record_fixture.hpp"

namespace lumevrin::testing {
namespace {

using nlohmann::json;
using Persons = RecordTest;

// Holds the two names alone. Used as the input of an update it also clears the links, since
// members left out are not kept.
json person(const std::string& first, const std::string& last) { return {{"firstName", first}, {"lastName", last}}; }

TEST_F(Persons, ListByLastThenFirstNameIgnoringAsciiCase) {
  // "martin" and "Martin" count as equal, so the first name decides and anna comes before Zoe. A
  // plain byte order would put "Zola" ahead of "abel".
  for (const auto& [first, last] :
       {std::pair{"bob", "Zola"}, {"Zoe", "martin"}, {"anna", "Martin"}, {"Al", "Écrin"}, {"Carl", "abel"}}) {
    create("create_person", person(first, last));
  }
  std::vector<std::string> order;
  for (const auto& listed : app_.ok("list_persons")) order.push_back(listed["firstName"]);
  // NOCASE folds ASCII only: a name starting with É comes after every ASCII letter.
  EXPECT_EQ(order, (std::vector<std::string>{"Carl", "anna", "Zoe", "bob", "Al"}));
}

TEST_F(Persons, AnEmptyInputStoresEmptyNamesAndAnEmptyEmailList) {
  const json created = app_.ok("create_person", {{"input", json::object()}});
  EXPECT_EQ(created["firstName"], "");
  EXPECT_EQ(created["lastName"], "");
  EXPECT_EQ(created["department"], nullptr);
  EXPECT_EQ(created["otherEmails"], json::array());
  EXPECT_EQ(created["secondarySourceIds"], json::array());
  // The missing list is stored as an empty JSON array, while the optional columns below stay NULL.
  EXPECT_EQ(query_value("SELECT other_emails FROM persons"), "[]");
  EXPECT_EQ(query_value("SELECT department IS NULL AND circle_of_relation IS NULL FROM persons"), 1);
}

TEST_F(Persons, OtherEmailsAreOneCompactJsonArrayAndDamageReadsAsEmpty) {
  json input = person("Ada", "Lovelace");
  // The repeated address is deliberate: order and duplicates must survive, unlike in the link
  // lists.
  input["otherEmails"] = {"a@x.org", "b@x.org", "a@x.org"};
  input["department"] = "";
  input["birthday"] = "not a date";
  const json created = app_.ok("create_person", {{"input", input}});
  EXPECT_EQ(created["otherEmails"], input["otherEmails"]);
  // An empty string is a value of its own and is not turned into null.
  EXPECT_EQ(created["department"], "");
  EXPECT_EQ(created["birthday"], "not a date");
  EXPECT_EQ(query_value("SELECT other_emails FROM persons"), R"(["a@x.org","b@x.org","a@x.org"])");

  for (const std::string column : {"NULL", "''", "'not json'", "'[1]'", "42", "X'5B5D'"}) {
    // No WHERE clause is needed, as this test has created a single person. '[1]' is valid JSON,
    // but its element is not a string, and the answer is still an empty list rather than an error.
    sql("UPDATE persons SET other_emails = " + column);
    EXPECT_EQ(app_.ok("get_person", {{"id", created["id"]}})["otherEmails"], json::array()) << column;
  }
}

TEST_F(Persons, APersonIsNeverItsOwnSecondarySource) {
  const std::string other = create("create_person", person("Grace", "Hopper"));
  const std::string self = create("create_person", person("Ada", "Lovelace"));
  json input = person("Ada", "Lovelace");
  input["secondarySourceIds"] = {self, other, self};
  // Both mentions of the person itself are dropped without an error, which leaves the one other
  // source.
  EXPECT_EQ(app_.ok("update_person", {{"id", self}, {"input", input}})["secondarySourceIds"], json::array({other}));

  // An unknown id naming only itself runs no link insert, so the read-back tells the miss.
  const std::string unknown = "00000000-0000-4000-8000-000000000000";
  input["secondarySourceIds"] = {unknown};
  EXPECT_EQ(app_.fails("update_person", {{"id", unknown}, {"input", input}}), "person not found after update");

  // Leaving the list out removes the person's own sources, not the rows naming it as a source.
  input = person("Grace", "Hopper");
  input["secondarySourceIds"] = {self};
  app_.ok("update_person", {{"id", other}, {"input", input}});
  app_.ok("update_person", {{"id", self}, {"input", person("Ada", "Lovelace")}});
  // The row that names this person as a source belongs to the other record, so saving this one
  // without a list leaves it in place.
  EXPECT_EQ(app_.ok("get_person", {{"id", other}})["secondarySourceIds"], json::array({self}));
}

TEST_F(Persons, ACircleOutsideOneToFourChangesNothing) {
  json input = person("Ada", "Lovelace");
  input["circleOfRelation"] = 2;
  const json created = app_.ok("create_person", {{"input", input}});
  clock_ += std::chrono::hours{1};
  // The nearest values outside 1 to 4. The last name changes along with them, so a partial write
  // would be noticed.
  for (const int circle : {0, 5}) {
    input["circleOfRelation"] = circle;
    input["lastName"] = "Changed";
    // The message quotes the constraint as the schema writes it, so rewording the constraint
    // breaks this line even if the limits stay the same.
    EXPECT_EQ(app_.fails("create_person", {{"input", input}}),
              "sqlite: CHECK constraint failed: circle_of_relation IS NULL OR (circle_of_relation BETWEEN 1 AND 4)");
    EXPECT_TRUE(app_.fails("update_person", {{"id", created["id"]}, {"input", input}}).starts_with("sqlite: CHECK"));
    EXPECT_EQ(app_.ok("get_person", {{"id", created["id"]}}), created);
  }
  // Both refused creates must have left no row behind, so only the first person remains.
  EXPECT_EQ(app_.ok("list_persons").size(), 1u);
}

TEST_F(Persons, DeletingAPersonNullsReferencesAndDropsItsLinks) {
  const std::string gone = create("create_person", person("Gone", "Person"));
  json input = person("Kept", "Person");
  input["primarySourceId"] = gone;
  input["directManagerId"] = gone;
  input["secondarySourceIds"] = {gone};
  // This person points to the one to be deleted in three ways: as primary source, as manager and
  // as secondary source.
  const json kept = app_.ok("create_person", {{"input", input}});
  json source_of_gone = person("Gone", "Person");
  source_of_gone["secondarySourceIds"] = {kept["id"]};
  // The link back can only be added by an update, because the kept person's id did not exist when
  // the other was created. The pair is now linked in both directions.
  app_.ok("update_person", {{"id", gone}, {"input", source_of_gone}});
  const json action = app_.ok("create_action", {{"input", {{"title", "Call"}, {"toPersonIds", {gone, kept["id"]}}}}});
  clock_ += std::chrono::hours{1};

  EXPECT_EQ(app_.ok("delete_person", {{"id", gone}}), nullptr);

  const json after = app_.ok("get_person", {{"id", kept["id"]}});
  EXPECT_EQ(after["primarySourceId"], nullptr);
  EXPECT_EQ(after["directManagerId"], nullptr);
  EXPECT_EQ(after["secondarySourceIds"], json::array());
  // The delete nulls the references without touching the timestamp, even though the clock has
  // moved an hour.
  EXPECT_EQ(after["updatedAt"], kept["updatedAt"]);
  // Both rows must go: the one where the deleted person was the owner and the one where it was the
  // source.
  EXPECT_EQ(query_value("SELECT COUNT(*) FROM person_secondary_sources"), 0);
  // The action survives and loses only the deleted recipient.
  EXPECT_EQ(app_.ok("get_action", {{"id", action["id"]}})["toPersonIds"], json::array({kept["id"]}));
}

}  // namespace
}  // namespace lumevrin::testing
