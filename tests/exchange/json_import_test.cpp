/*
 * Round trips between export_json and import_json are the basis of these tests: SetUp fills a
 * database through commands and raw SQL, export_text turns it into text, and each test feeds a
 * document, intact, altered or handwritten, back in with replace on or off. Outcomes are judged by
 * exporting again, fetching single records and counting rows. Where an import must change nothing,
 * snapshot is taken before and after and compared. The last two tests cover refusals, first of
 * files that cannot be read or parsed, then of documents whose records break a database
 * constraint.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "exchange/exchange_fixture.hpp"
#include "support/poison.hpp"

namespace lumevrin {
namespace {

using testing::write_file_bytes;

using nlohmann::json;

// Records whose references point forward in the export's name order, and in a circle: Alpha's
// parent Zulu, Adams' manager Zimmer, Brown and Clark each other's sources. The person Adams
// and the company Alpha carry a tag; a note and a setting sit beside them.
class JsonImport : public testing::ExchangeTest {
 protected:
  // The order of creation is forced by the references: each record is created after those whose
  // ids it takes, so Zulu comes before Alpha and Zimmer before Adams, the reverse of their order
  // by name.
  void SetUp() override {
    ExchangeTest::SetUp();
    zulu = create("create_company", {{"name", "Zulu"}});
    alpha = create("create_company", {{"name", "Alpha"}, {"parentCompanyId", zulu}, {"priority", 2}});
    zimmer = create("create_person", {{"firstName", "Zoe"}, {"lastName", "Zimmer"}, {"currentCompanyId", alpha},
                                      {"birthday", "1990-01-02"}});
    adams = create("create_person", {{"firstName", "Anna"}, {"lastName", "Adams"}, {"directManagerId", zimmer},
                                     {"otherEmails", {"a@x.org", "b@y.org"}}});
    brown = create("create_person", {{"firstName", "Bob"}, {"lastName", "Brown"}});
    clark = create("create_person", {{"firstName", "Carl"}, {"lastName", "Clark"}, {"primarySourceId", brown},
                                     {"secondarySourceIds", {brown}}});
    // Clark needs Brown's id at creation, so the circle can be closed only by updating Brown once
    // Clark exists.
    app_.ok("update_person", {{"id", brown},
                              {"input", {{"firstName", "Bob"}, {"lastName", "Brown"}, {"primarySourceId", clark},
                                         {"secondarySourceIds", {clark}}}}});
    launch = create("create_project", {{"name", "Launch"}, {"companyIds", {alpha, zulu}}});
    kickoff = create("create_action", {{"title", "Kick-off"},
                                       {"scheduledDate", "2024-06-01T09:00:00.000Z"},
                                       {"toPersonIds", {adams, clark}}});
    execute_sql("INSERT INTO tags (id, name, color, created_at) VALUES ('t-vip', 'VIP', NULL, 't');"
                "INSERT INTO person_tags (person_id, tag_id) VALUES ('" + adams + "', 't-vip');"
                "INSERT INTO company_tags (company_id, tag_id) VALUES ('" + alpha + "', 't-vip');"
                "INSERT INTO notes (id, entity_type, entity_id, content, created_at, updated_at) "
                "VALUES ('n-1', 'person', '" + adams + "', 'met at the fair', 't', 't');"
                "INSERT INTO settings (key, value) VALUES ('current_user', 'me');");
  }

  // Each call writes export.json again, and snapshot() calls this too. A test that imports an
  // export therefore first stores the returned text under another name.
  std::string export_text() {
    const std::string path = file("export.json");
    app_.ok("export_json", {{"path", path}});
    return read_text(path);
  }
  json export_document() { return json::parse(export_text()); }

  // The path is the same on each call, so it holds the latest document only. The json type keeps
  // object members sorted by key, so the file need not have the export's member order.
  std::string write_document(const json& document) {
    const std::string path = file("import.json");
    write_file_bytes(path, document.dump(2));
    return path;
  }

  // Everything an import may touch: the records with their links, and the rows beside them.
  std::string snapshot() {
    // The counts are needed because the export does not show tag links: a replace empties both tag
    // link tables and still exports the same text.
    return export_text() + "\ntags " + std::to_string(count_rows("person_tags")) + " " +
           std::to_string(count_rows("company_tags")) + " notes " + std::to_string(count_rows("notes")) +
           " settings " + std::to_string(count_rows("settings"));
  }

  json get(const std::string& command, const std::string& id) { return app_.ok(command, {{"id", id}}); }

  // Ids returned by the create calls in SetUp. They still find the records after an import, even
  // one that replaces everything, because imported records keep the ids of the document.
  std::string zulu, alpha, zimmer, adams, brown, clark, launch, kickoff;
};

// The whole error text, or its start when the expectation ends with "…".
void expect_error(const std::string& error, const std::string& expected, const std::string& context) {
  // The mark takes several bytes in UTF-8, so its size() is cut off, not one character: "json: …"
  // leaves "json: " as the required start.
  const std::string ellipsis = "…";
  if (expected.ends_with(ellipsis)) {
    EXPECT_TRUE(error.starts_with(expected.substr(0, expected.size() - ellipsis.size()))) << context << ": " << error;
  } else {
    EXPECT_EQ(error, expected) << context;
  }
}

// For link lists whose order does not matter. Repeats are kept, so a doubled link still makes a
// comparison fail.
std::vector<std::string> sorted(const json& ids) {
  std::vector<std::string> list = ids;
  std::sort(list.begin(), list.end());
  return list;
}

TEST_F(JsonImport, ReplaceGivesBackTheExportedRecordsAndLinks) {
  const std::string exported = export_text();
  const std::string path = file("dump.json");
  write_file_bytes(path, exported);

  EXPECT_EQ(app_.ok("import_json", {{"path", path}, {"replace", true}}), nullptr);

  // Compared as text, so every value the export writes has to survive, and the forward and
  // circular references must not depend on the order in which records are inserted.
  EXPECT_EQ(export_text(), exported);
  // The replaced persons and companies lose their tags with them; tags, notes and settings stay.
  EXPECT_EQ(count_rows("person_tags"), 0);
  EXPECT_EQ(count_rows("company_tags"), 0);
  EXPECT_EQ(count_rows("tags"), 1);
  EXPECT_EQ(count_rows("notes"), 1);
  EXPECT_EQ(app_.ok("get_setting", {{"key", "current_user"}}), "me");
}

// Merging an unaltered export must leave everything as it was, tag links included. Deleting and
// reinserting the records would fail here, since a replace loses those links.
TEST_F(JsonImport, MergeUpdatesStoredRecordsInPlace) {
  const std::string before = snapshot();
  const std::string path = file("dump.json");
  write_file_bytes(path, export_text());
  app_.ok("import_json", {{"path", path}, {"replace", false}});
  EXPECT_EQ(snapshot(), before);

  // Taken before Eve and Late exist, so the document names neither and lists Launch with Alpha and
  // Zulu only. Exporting any later would defeat the checks below.
  json document = export_document();
  // Records the document does not name, pointing to records it does.
  const std::string extra = create("create_person", {{"firstName", "Eve"}, {"lastName", "Extra"},
                                                     {"directManagerId", adams}, {"secondarySourceIds", {adams}}});
  const std::string late = create("create_company", {{"name", "Late"}});
  app_.ok("update_project", {{"id", launch}, {"input", {{"name", "Launch"}, {"companyIds", {alpha, zulu, late}}}}});
  for (auto& person : document["persons"]) {
    if (person["id"] == adams) {
      person["lastName"] = "Adams-Smith";
      person["birthday"] = "1985-03-04";
    }
  }
  app_.ok("import_json", {{"path", write_document(document)}, {"replace", false}});

  const json anna = get("get_person", adams);
  EXPECT_EQ(anna["lastName"], "Adams-Smith");
  EXPECT_EQ(anna["birthday"], "1985-03-04");
  // The renamed Adams still has the tag, which shows that the row was updated and not deleted and
  // inserted again.
  EXPECT_EQ(count_rows("person_tags WHERE person_id = '" + adams + "'"), 1);
  EXPECT_EQ(count_rows("company_tags WHERE company_id = '" + alpha + "'"), 1);
  const json eve = get("get_person", extra);
  EXPECT_EQ(eve["directManagerId"], adams);
  EXPECT_EQ(eve["secondarySourceIds"], json::array({adams}));
  // The action was merged twice by now, and its two recipients have not been doubled.
  EXPECT_EQ(get("get_action", kickoff)["toPersonIds"].size(), 2u);
  // The document's project takes exactly its own company list; the company itself stays.
  EXPECT_EQ(sorted(get("get_project", launch)["companyIds"]), sorted(json::array({alpha, zulu})));
  EXPECT_EQ(get("get_company", late)["name"], "Late");
}

TEST_F(JsonImport, LinkListsSkipSelfReferencesAndRepeats) {
  json document = export_document();
  for (auto& person : document["persons"]) {
    // Clark's own id is dropped and the repeated Brown counts once, so three entries leave one
    // link.
    if (person["id"] == clark) person["secondarySourceIds"] = {clark, brown, brown};
  }
  // Two plain strings in braces make a JSON array, as an object would need key and value pairs.
  // Index 0 is the kick-off, the only action SetUp creates.
  document["actions"][0]["toPersonIds"] = {adams, adams};
  app_.ok("import_json", {{"path", write_document(document)}, {"replace", true}});
  EXPECT_EQ(get("get_person", clark)["secondarySourceIds"], json::array({brown}));
  EXPECT_EQ(get("get_action", kickoff)["toPersonIds"], json::array({adams}));
}

TEST_F(JsonImport, ReplaceWithEmptyListsKeepsWhatTheDocumentDoesNotHold) {
  const std::string path = file("empty.json");
  // Members in another order, an unknown member and a version other than 1 read alike.
  write_file_bytes(path, R"({"version": 7, "tags": [{"id": "x"}], "projects": [], "actions": [], "companies": [],
                       "persons": []} )");
  app_.ok("import_json", {{"path", path}, {"replace", true}});
  // Four record tables and five link tables, all filled by SetUp, so a zero means that rows were
  // deleted and took their links with them.
  for (const char* table : {"persons", "companies", "actions", "projects", "person_secondary_sources",
                            "project_companies", "action_to_persons", "person_tags", "company_tags"}) {
    EXPECT_EQ(count_rows(table), 0) << table;
  }
  // The count would be 2 if the document's own "tags" member had been imported beside the stored
  // tag.
  EXPECT_EQ(count_rows("tags"), 1);
  EXPECT_EQ(count_rows("notes"), 1);
  EXPECT_EQ(count_rows("settings WHERE key = 'current_user'"), 1);
}

// Reading and parsing come before the lock: a bad file gives its own error even when the lock
// is poisoned, and never reaches the database.
TEST_F(JsonImport, ABadFileFailsBeforeTheDatabaseIsTouched) {
  std::string valid = export_text();
  json without_projects = json::parse(valid);
  without_projects.erase("projects");
  // An empty file is a JSON error, not an io one. The byte order mark and the trailing bracket
  // each surround an otherwise valid export, so the parser must accept neither a mark before the
  // document nor text after it.
  const struct {
    std::string name;
    std::string content;
    std::string error;
  } cases[] = {
      {"missing.json", "", "io: No such file or directory (os error 2)"},
      {"latin1.json", "{\"persons\": [{\"firstName\": \"Ren\xe9\"}]}", "io: stream did not contain valid UTF-8"},
      {"text.json", "not json", "json: …"},
      {"empty.json", "", "json: …"},
      {"bom.json", "\xef\xbb\xbf" + valid, "json: …"},
      {"trailing.json", valid + "\n]", "json: …"},
      {"no-projects.json", without_projects.dump(), "json: missing field `projects` …"},
  };
  // A second application whose database lock is already poisoned. A command that reaches the lock
  // there answers "db lock poisoned", so any other error must have come earlier.
  testing::TestApp poisoned;
  testing::poison(poisoned.open().db);
  const std::string before = snapshot();
  for (const auto& c : cases) {
    const std::string path = file(c.name);
    if (c.name != "missing.json") write_file_bytes(path, c.content);
    for (const bool replace : {true, false}) {
      for (testing::TestApp* target : {&app_, &poisoned}) {
        expect_error(target->fails("import_json", {{"path", path}, {"replace", replace}}), c.error, c.name);
      }
    }
  }
  EXPECT_EQ(snapshot(), before);
  write_file_bytes(file("valid.json"), valid);
  // The counterpart of the loop above: with a readable, valid file the same application does
  // report its lock. Without this check the loop could pass with a lock that was never poisoned.
  EXPECT_EQ(poisoned.fails("import_json", {{"path", file("valid.json")}, {"replace", false}}), "db lock poisoned");
}

// A statement that fails, or a reference that still points nowhere at the commit, undoes the
// whole import, in both modes.
TEST_F(JsonImport, AFailingRecordRollsTheWholeImportBack) {
  const json exported = export_document();
  const struct {
    const char* name;
    // Alters a fresh copy of the export in place, so that one case's damage does not reach the
    // next.
    std::function<void(json&)> spoil;
    std::string error;
  } cases[] = {
      {"tenth action names a person that exists nowhere",
       [](json& document) {
         // A copy and not a reference, because push_back below can reallocate the array it comes
         // from.
         json action = document["actions"][0];
         for (int index = 1; index <= 10; ++index) {
           action["id"] = "new-action-" + std::to_string(index);
           // Actions 1 to 9 have no recipients and are valid; only the tenth links to a person
           // without a row. Any of the nine left behind would show up in the snapshot.
           action["toPersonIds"] = index == 10 ? json::array({"nobody"}) : json::array();
           document["actions"].push_back(action);
         }
       },
       "sqlite: FOREIGN KEY constraint failed"},
      {"parent company that exists nowhere",
       [](json& document) { document["companies"][0]["parentCompanyId"] = "nowhere"; },
       "sqlite: FOREIGN KEY constraint failed"},
      {"circle of relation out of range", [](json& document) { document["persons"][1]["circleOfRelation"] = 5; },
       "sqlite: CHECK constraint failed: …"},
  };
  const std::string before = snapshot();
  for (const auto& c : cases) {
    json document = exported;
    c.spoil(document);
    const std::string path = write_document(document);
    // Both modes run on the same database, so the merge starts from whatever the failed replace
    // left. The snapshot is taken once, before all cases, and a leftover from one would also fail
    // those after it.
    for (const bool replace : {true, false}) {
      expect_error(app_.fails("import_json", {{"path", path}, {"replace", replace}}), c.error, c.name);
      EXPECT_EQ(snapshot(), before) << c.name << (replace ? " (replace)" : " (merge)");
    }
  }
}

}  // namespace
}  // namespace lumevrin
