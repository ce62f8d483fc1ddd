/*
 * Runs the import_linkedin_csv command from a written file to the database rows it leaves, with
 * the clock pinned so that stamps can be compared. A test writes a CSV, calls the command, then
 * checks its counts or its error and queries the tables. Together the tests fix the matching
 * rules: a person is found by e-mail, or by name when the row has no e-mail, and a company by its
 * folded key. A matched person has gaps filled and set values kept. An import that fails leaves no
 * row behind.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "imports/imports_fixture.hpp"
#include "support/connection_peer.hpp"

namespace lumevrin {
namespace {

using nlohmann::json;
using testing::Rows;

constexpr const char* kHeader = "First Name,Last Name,URL,Email Address,Company,Position,Connected On\n";

// What LinkedIn's own export looks like: notes, a blank line, then the header row.
constexpr const char* kRealExport =
    "Notes:\n"
    "\"When exporting your connection data, you may notice that some of the email addresses are missing. "
    "You will only see email addresses for connections who have allowed it.\"\n"
    "\n"
    "First Name,Last Name,URL,Email Address,Company,Position,Connected On\n"
    "Ada,Lovelace,https://www.linkedin.com/in/ada,ada@engine.example,Analytical Engines,Programmer,01 Jan 2024\n"
    "Charles,Babbage,https://www.linkedin.com/in/charles,,Analytical Engines,Inventor,02 Jan 2024\n";

class LinkedInImport : public testing::ImportTest {
 protected:
  // Writes to the same input.csv each time, so a later import in a test replaces the earlier file.
  json import(std::string_view bytes) { return app_.ok("import_linkedin_csv", {{"path", csv_file(bytes)}}); }
  static json counts(int total, int created, int updated, int skipped, int companies_created) {
    return {{"total", total},
            {"created", created},
            {"updated", updated},
            {"skipped", skipped},
            {"companiesCreated", companies_created}};
  }
  Rows persons() {
    return rows(
        "SELECT p.first_name, p.last_name, coalesce(p.professional_email, 'NULL'), coalesce(p.role, 'NULL'), "
        "coalesce(c.name, 'NULL'), coalesce(p.other_emails, 'NULL') FROM persons p "
        "LEFT JOIN companies c ON c.id = p.current_company_id ORDER BY p.last_name, p.first_name");
  }
};

TEST_F(LinkedInImport, HeaderOnlyFileAnswersFiveZeros) {
  auto reply = app_.call("import_linkedin_csv", json{{"path", csv_file(kHeader)}});
  ASSERT_TRUE(reply.has_value());
  // Compared as text, so the order of the five members matters here. counts() is compared as
  // parsed JSON, where it does not.
  EXPECT_EQ(*reply, R"({"total":0,"created":0,"updated":0,"skipped":0,"companiesCreated":0})");
  // A file of zero bytes is no error: it answers like a header row alone.
  EXPECT_EQ(import(""), counts(0, 0, 0, 0, 0));
  EXPECT_EQ(count_rows("persons") + count_rows("companies"), 0);
}

TEST_F(LinkedInImport, RealExportWithNotesBeforeTheHeader) {
  EXPECT_EQ(import(kRealExport), counts(2, 2, 0, 0, 1));
  EXPECT_EQ(persons(), (Rows{{"Charles", "Babbage", "NULL", "Inventor", "Analytical Engines", "NULL"},
                             {"Ada", "Lovelace", "ada@engine.example", "Programmer", "Analytical Engines", "NULL"}}));
  EXPECT_EQ(rows("SELECT created_at, updated_at FROM persons LIMIT 1"), (Rows{{std::string(kNow), std::string(kNow)}}));
}

TEST_F(LinkedInImport, ColumnsFoundByHeaderText) {
  // French headers in another order; cells are trimmed.
  EXPECT_EQ(import("Poste,Entreprise,Email,Nom,Prénom\n Directrice , Acme ,lea@acme.example, Martin , Léa \n"),
            counts(1, 1, 0, 0, 1));
  // No header text matches: names come from positions 0 and 1, nothing else is read.
  EXPECT_EQ(import("first name,last name,Mail,Employer\nTom,Hardy,tom@x.example,Acme\n"), counts(1, 1, 0, 0, 0));
  // The second file's first row matches no known header but is still not taken as data, hence its
  // total of 1.
  EXPECT_EQ(persons(), (Rows{{"Tom", "Hardy", "NULL", "NULL", "NULL", "NULL"},
                             {"Léa", "Martin", "lea@acme.example", "Directrice", "Acme", "NULL"}}));
}

TEST_F(LinkedInImport, NamelessRecordsAreSkippedAndHalfNamedOnesKept) {
  // The Ghost Corp row is skipped without creating its company. A name of blanks counts as none
  // after trimming, but one name is enough: Solo is kept, with an empty first name rather than
  // NULL.
  EXPECT_EQ(import(std::string(kHeader) + ",,,,Ghost Corp,CEO\n,Solo,,,,\n  ,  \n"), counts(3, 1, 0, 2, 0));
  EXPECT_EQ(persons(), (Rows{{"", "Solo", "NULL", "NULL", "NULL", "NULL"}}));
}

TEST_F(LinkedInImport, CompaniesMatchByFoldedKey) {
  // This company's key is éclair, since a capital is not folded before lower-casing. Eclair gives
  // eclair, so a second company is made beside it, and Forêt Verte is the other one created.
  execute_sql("INSERT INTO companies (id, name, created_at, updated_at) VALUES ('c-e', 'Éclair', 't', 't')");
  EXPECT_EQ(import(std::string(kHeader) + "Ann,One,,,Forêt Verte,\n"
                                          "Bob,Two,,,foret verte,\n"
                                          "Cy,Three,,,Eclair,\n"
                                          "Di,Four,,,éclair,\n"),  // folds to the key of "Eclair", not of "Éclair"
            counts(4, 4, 0, 0, 2));
  EXPECT_EQ(rows("SELECT name FROM companies ORDER BY name"), (Rows{{"Eclair"}, {"Forêt Verte"}, {"Éclair"}}));
  EXPECT_EQ(rows("SELECT p.last_name, c.name FROM persons p JOIN companies c ON c.id = p.current_company_id "
                 "ORDER BY p.last_name"),
            (Rows{{"Four", "Eclair"}, {"One", "Forêt Verte"}, {"Three", "Eclair"}, {"Two", "Forêt Verte"}}));
}

TEST_F(LinkedInImport, MatchedPersonsAreCompletedNotOverwritten) {
  // The stamp 't' is a marker: a row that still has it after the import was not touched.
  execute_sql(
      "INSERT INTO companies (id, name, created_at, updated_at) VALUES ('c-old', 'Old Co', 't', 't');"
      "INSERT INTO persons (id, first_name, last_name, professional_email, role, current_company_id, created_at, "
      "updated_at) VALUES "
      "('p-mail', 'Robert', 'Smith', 'bob@x.example', NULL, NULL, 't', 't'),"
      "('p-role', 'Kate', 'Role', NULL, 'Chief', 'c-old', 't', 't'),"
      "('p-empty', 'Eve', 'Empty', NULL, '', NULL, 't', 't'),"
      "('p-twin', 'Sam', 'Twin', 'sam@old.example', NULL, NULL, 't', 't');");
  EXPECT_EQ(import(std::string(kHeader) + "Bob,Smyth,,bob@x.example,New Co,Engineer\n"  // e-mail match, names differ
                                          "Kate,Role,,,New Co,Intern\n"                 // role and company already set
                                          "Eve,Empty,,,,\n"                             // empty role, no position: NULL
                                          "Sam,Twin,,sam@new.example,,\n"),             // an e-mail decides alone
            counts(4, 1, 3, 0, 1));
  // The comparison yields 1 while the company is still c-old and 0 otherwise, which spares the
  // test the generated id of New Co. The old Sam Twin keeps his stamp because his row went to a
  // new person.
  EXPECT_EQ(rows("SELECT id, first_name, last_name, coalesce(professional_email, 'NULL'), coalesce(role, 'NULL'), "
                 "coalesce(current_company_id, 'NULL') = 'c-old', updated_at FROM persons WHERE id LIKE 'p-%' "
                 "ORDER BY id"),
            (Rows{{"p-empty", "Eve", "Empty", "NULL", "NULL", "0", std::string(kNow)},
                  {"p-mail", "Robert", "Smith", "bob@x.example", "Engineer", "0", std::string(kNow)},
                  {"p-role", "Kate", "Role", "NULL", "Chief", "1", std::string(kNow)},
                  {"p-twin", "Sam", "Twin", "sam@old.example", "NULL", "0", "t"}}));
  EXPECT_EQ(rows("SELECT c.name FROM persons p JOIN companies c ON c.id = p.current_company_id WHERE p.id = 'p-mail'"),
            (Rows{{"New Co"}}));
  EXPECT_EQ(count_rows("persons WHERE first_name = 'Sam'"), 2);
}

TEST_F(LinkedInImport, SecondImportOfTheSameFileCreatesNothing) {
  const std::string file =
      std::string(kHeader) + "Ada,Lovelace,,ada@x.example,Engines,\nCharles,Babbage,,,Engines,\n,,\n";
  EXPECT_EQ(import(file), counts(3, 2, 0, 1, 1));
  // Ada is found again by e-mail and Charles, who has none, by name. The updated count takes in
  // matched persons even when the row has nothing new to give them, and the nameless row is
  // skipped both times.
  EXPECT_EQ(import(file), counts(3, 0, 2, 1, 0));
  EXPECT_EQ(count_rows("persons"), 2);
  EXPECT_EQ(count_rows("companies"), 1);
}

// One transaction: any failure after the first write leaves nothing of the file behind.
// The persons are read once per import, not searched once per row: a statement per row over
// every person made a full network's import quadratic. The first person by creation order
// answers a key held by several, as the row-by-row query did.
TEST_F(LinkedInImport, ReadsThePersonsOnceWhateverTheRowCount) {
  execute_sql(
      "INSERT INTO persons (id, first_name, last_name, professional_email, role, created_at, updated_at) VALUES "
      "('first', 'Ada', 'Twin', 'twin@x.example', NULL, 't', 't'), "
      "('second', 'Ada', 'Twin', 'twin@x.example', NULL, 't', 't')");
  std::string file = kHeader;
  for (int row = 0; row < 200; ++row) {
    file += "P" + std::to_string(row) + ",L,,p" + std::to_string(row) + "@x.example,,Role,\n";
  }
  // These rows reach a known person in three ways: a twin by e-mail, a twin by name, and P7 by
  // name, who was created earlier in this same file. A person must therefore be findable as soon
  // as the import creates it, without another read of the table.
  file += "Ada,Twin,,twin@x.example,,Found by e-mail,\nAda,Twin,,,,,\nP7,L,,,,,\n";
  int person_reads = 0;
  {
    auto db = state().db.lock();
    // SQLite calls this when a statement starts to run, passing the counter and the statement.
    // Just SELECTs that read persons are counted, so inserts and updates do not add to it. The
    // lock is given back at the closing brace, before the import starts.
    sqlite3_trace_v2(
        sqlite::ConnectionPeer::handle(**db), SQLITE_TRACE_STMT,
        [](unsigned, void* count, void* statement, void*) {
          const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
          if (std::string_view(sql).starts_with("SELECT") && std::string_view(sql).find("FROM persons") != std::string_view::npos) {
            ++*static_cast<int*>(count);
          }
          return 0;
        },
        &person_reads);
  }
  EXPECT_EQ(import(file), counts(203, 200, 3, 0, 0));
  {
    auto db = state().db.lock();
    // Tracing ends before the checks because their own SELECTs on persons would be counted, and
    // because the connection holds the address of a local variable.
    sqlite3_trace_v2(sqlite::ConnectionPeer::handle(**db), 0, nullptr, nullptr);
  }
  EXPECT_EQ(person_reads, 1);
  EXPECT_EQ(rows("SELECT id, coalesce(role, 'NULL') FROM persons WHERE last_name = 'Twin' ORDER BY id"),
            (Rows{{"first", "Found by e-mail"}, {"second", "NULL"}}));
  EXPECT_EQ(count_rows("persons WHERE first_name = 'P7'"), 1);
}

// A connections file a spreadsheet saved again in Windows-1252 or Latin-1 is refused at the line
// of its first accented letter, saying what to do; UTF-8 with its mark imports whole.
TEST_F(LinkedInImport, AFileSavedInAnotherEncodingSaysToSaveItAsUtf8) {
  // The lists share one database, so the refused ones must come before the UTF-8 one: their check
  // for zero persons would fail once its six names are in.
  for (const auto& list : testing::resaved_lists()) {
    SCOPED_TRACE(list.encoding);
    if (list.is_utf8) {
      EXPECT_EQ(import(list.bytes), counts(6, 6, 0, 0, 0));
      EXPECT_EQ(count_rows("persons WHERE first_name || last_name IN ('RenéeO’Neil', 'BjörnÅberg')"), 2);
    } else {
      EXPECT_EQ(app_.fails("import_linkedin_csv", {{"path", csv_file(list.bytes)}}),
                "CSV record: line 5, field 1: " + std::string(testing::kNotUtf8));
      EXPECT_EQ(count_rows("persons"), 0);
    }
  }
}

TEST_F(LinkedInImport, FailuresLeaveTheDatabaseAsItWas) {
  EXPECT_EQ(
      app_.fails("import_linkedin_csv",
                 {{"path", csv_file(std::string(kHeader) + "Ada,Lovelace,,,Engines,\nBad\xC3(,Name\nCy,Late,,,,\n")}}),
      "CSV record: line 3, field 1: " + std::string(testing::kNotUtf8));
  EXPECT_EQ(count_rows("persons") + count_rows("companies"), 0);

  // This failure comes from SQLite instead of the reader: the trigger refuses Boom, the second
  // row, and nothing of Ada or Engines may remain.
  execute_sql(
      "CREATE TRIGGER refuse_boom BEFORE INSERT ON persons WHEN NEW.last_name = 'Boom' "
      "BEGIN SELECT RAISE(ABORT, 'boom refused'); END;");
  EXPECT_EQ(app_.fails("import_linkedin_csv",
                       {{"path", csv_file(std::string(kHeader) + "Ada,Lovelace,,,Engines,\nBig,Boom,,,,\n")}}),
            "sqlite: boom refused");
  EXPECT_EQ(count_rows("persons") + count_rows("companies"), 0);

  // Bad bytes in the first record fail while the headers are being looked for, which gives the
  // message its other prefix.
  EXPECT_EQ(app_.fails("import_linkedin_csv", {{"path", csv_file("Bad\xC3(,x\nAda,Lovelace\n")}}),
            "read headers: line 1, field 1: " + std::string(testing::kNotUtf8));
}

}  // namespace
}  // namespace lumevrin
