/*
 * Runs the company commands against a real database and checks the rules that are particular to
 * companies. Their links to projects sit in a table that both kinds of record write, so saving one
 * side changes what the other shows. Several tests keep the JSON a create returned and move the
 * clock an hour ahead before the next write; an updatedAt that moved when it should not then
 * breaks the comparison. Direct SQL is used only to damage a row that the commands then have to
 * read.
 */
#include "record_fixture.hpp"
#include "support/poison.hpp"

namespace lumevrin::testing {
namespace {

using nlohmann::json;
using Companies = RecordTest;

// Compared in full, accents included, so a change to the wording of the message has to be made
// here too.
const std::string kOwnParent = "Une entreprise ne peut pas être sa propre entreprise mère.";

TEST_F(Companies, ListByNameIgnoringAsciiCase) {
  for (const char* name : {"beta", "Été", "alpha2", "Alpha"}) create("create_company", {{"name", name}});
  std::vector<std::string> order;
  for (const auto& listed : app_.ok("list_companies")) order.push_back(listed["name"]);
  EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "alpha2", "beta", "Été"}));
}

TEST_F(Companies, ProjectLinksShowFromBothSides) {
  const std::string company = create("create_company", {{"name", "Acme"}});
  const std::string first = create("create_project", {{"name", "One"}, {"companyIds", {company}}});
  const std::string second = create("create_project", {{"name", "Two"}, {"companyIds", {company}}});
  create("create_company", {{"name", "Lonely"}});

  const json listed = app_.ok("list_companies");
  // The links are compared as sets, which leaves their order open. Acme is at index 0 and Lonely
  // at 1 because the list is ordered by name.
  EXPECT_EQ(listed[0]["projectIds"].get<std::set<std::string>>(), (std::set<std::string>{first, second}));
  EXPECT_EQ(listed[1]["projectIds"], json::array());
  EXPECT_EQ(app_.ok("get_company", {{"id", company}})["projectIds"].get<std::set<std::string>>(),
            (std::set<std::string>{first, second}));

  // Saving the company without its list removes links that the projects made.
  app_.ok("update_company", {{"id", company}, {"input", {{"name", "Acme"}}}});
  // Read from the project's side, to show that the link itself is gone and not just the company's
  // view of it.
  EXPECT_EQ(app_.ok("get_project", {{"id", first}})["companyIds"], json::array());
}

TEST_F(Companies, ACompanyCannotBeItsOwnParent) {
  // The company starts without links and gains one when the project is created, so the snapshot
  // taken here lacks it.
  const json created = app_.ok("create_company", {{"input", {{"name", "Acme"}, {"projectIds", json::array()}}}});
  const std::string project = create("create_project", {{"name", "One"}, {"companyIds", {created["id"]}}});
  clock_ += std::chrono::hours{1};
  const json own_parent = {{"name", "Changed"}, {"parentCompanyId", created["id"]}};

  EXPECT_EQ(app_.fails("update_company", {{"id", created["id"]}, {"input", own_parent}}), kOwnParent);
  json unchanged = created;
  // Apart from this link the record must equal the snapshot. That covers the name, the parent and
  // updatedAt, so neither the project's creation nor the refused update may have touched them.
  unchanged["projectIds"] = {project};
  EXPECT_EQ(app_.ok("get_company", {{"id", created["id"]}}), unchanged);

  // Refused before any database work: an unknown id gets the same answer, and a poisoned lock
  // is told first.
  const std::string unknown = "00000000-0000-4000-8000-000000000000";
  EXPECT_EQ(app_.fails("update_company", {{"id", unknown}, {"input", {{"parentCompanyId", unknown}}}}), kOwnParent);
  // From here on any command that takes the lock fails. The same refused input now gets the lock's
  // message, which shows that the lock is taken before the parent is checked.
  testing::poison(state_->db);
  EXPECT_EQ(app_.fails("update_company", {{"id", created["id"]}, {"input", own_parent}}), "db lock poisoned");
}

TEST_F(Companies, TwoCompaniesMayBeEachOthersParent) {
  const std::string first = create("create_company", {{"name", "First"}});
  const std::string second = create("create_company", {{"name", "Second"}, {"parentCompanyId", first}});
  // Only a company naming itself is refused. A loop of two is accepted, so code that follows
  // parents upwards can come back to where it started.
  EXPECT_EQ(app_.ok("update_company",
                    {{"id", first}, {"input", {{"name", "First"}, {"parentCompanyId", second}}}})["parentCompanyId"],
            second);
}

TEST_F(Companies, APriorityOutsideOneToFiveChangesNothingAndNullClearsIt) {
  const json created = app_.ok("create_company", {{"input", {{"name", "Acme"}, {"priority", 3}}}});
  clock_ += std::chrono::hours{1};
  // The nearest values on either side of the allowed range. The name changes in the same input, so
  // a partly applied update would show as well.
  for (const int priority : {0, 6}) {
    const json input = {{"name", "Changed"}, {"priority", priority}};
    EXPECT_TRUE(app_.fails("create_company", {{"input", input}}).starts_with("sqlite: CHECK constraint failed"));
    EXPECT_TRUE(app_.fails("update_company", {{"id", created["id"]}, {"input", input}})
                    .starts_with("sqlite: CHECK constraint failed"));
    // Equality with the first answer covers updatedAt too, although the clock has moved since.
    EXPECT_EQ(app_.ok("get_company", {{"id", created["id"]}}), created);
  }
  EXPECT_EQ(app_.ok("update_company",
                    {{"id", created["id"]}, {"input", {{"name", "Acme"}, {"priority", nullptr}}}})["priority"],
            nullptr);
}

TEST_F(Companies, DeletingACompanyNullsReferencesAndDropsItsLinks) {
  const std::string parent = create("create_company", {{"name", "Parent"}});
  // The child and the employee are kept as whole records because their timestamps are compared
  // after the delete.
  const json child = app_.ok("create_company", {{"input", {{"name", "Child"}, {"parentCompanyId", parent}}}});
  const json employee = app_.ok("create_person", {{"input", {{"firstName", "Ada"}, {"currentCompanyId", parent}}}});
  const std::string project = create("create_project", {{"name", "One"}, {"companyIds", {parent}}});
  clock_ += std::chrono::hours{1};

  // A delete answers null, so its effect has to be read from the records that pointed to the
  // company.
  EXPECT_EQ(app_.ok("delete_company", {{"id", parent}}), nullptr);

  const json child_after = app_.ok("get_company", {{"id", child["id"]}});
  EXPECT_EQ(child_after["parentCompanyId"], nullptr);
  // Losing a reference through the delete does not count as an edit of the record that held it.
  EXPECT_EQ(child_after["updatedAt"], child["updatedAt"]);
  const json employee_after = app_.ok("get_person", {{"id", employee["id"]}});
  EXPECT_EQ(employee_after["currentCompanyId"], nullptr);
  EXPECT_EQ(employee_after["updatedAt"], employee["updatedAt"]);
  EXPECT_EQ(app_.ok("get_project", {{"id", project}})["companyIds"], json::array());
}

// An export must not quietly miss a company: a row that cannot be mapped fails the list.
TEST_F(Companies, AnUnreadableRowFailsTheListAndItsGet) {
  const std::string damaged = create("create_company", {{"name", "Damaged"}});
  create("create_company", {{"name", "Fine"}});
  // SQLite keeps a BLOB as it is even in a text column, so the name can no longer be read as text.
  sql("UPDATE companies SET name = X'41' WHERE id = '" + damaged + "'");
  // Columns are counted from zero, so the name is the second column of the row. Moving it in the
  // table would change this message.
  const std::string error = "sqlite: Invalid column type Blob at index: 1, name: name";
  // The readable company does not save the list: one bad row fails the whole answer, with the same
  // error as the single read.
  EXPECT_EQ(app_.fails("list_companies"), error);
  EXPECT_EQ(app_.fails("get_company", {{"id", damaged}}), error);
}

}  // namespace
}  // namespace lumevrin::testing
