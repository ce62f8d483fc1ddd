/*
 * Small CSV texts go through the import commands for companies, persons, actions and projects, and
 * each test checks the reply, the rows then stored, or both. Records to be matched or linked are
 * inserted by SQL before the import. Row numbers in the replies count records with the header as
 * row 1, so the first record is row 2. A record that is rejected or skipped leaves the import
 * running, while a failed insert ends it. The last test covers failures that come before any
 * record is read, for the LinkedIn import too.
 */
#include <gtest/gtest.h>

#include <string>

#include "imports/imports_fixture.hpp"
#include "support/poison.hpp"

namespace lumevrin {
namespace {

using nlohmann::json;
using testing::Rows;

class CsvImport : public testing::ImportTest {
 protected:
  // For imports that succeed as a whole. Rejected records do not make the command fail; they
  // arrive in the reply's "errors" list.
  json import(const std::string& command, std::string_view bytes) {
    return app_.ok(command, {{"csvPath", csv_file(bytes)}});
  }
  // The default is an empty array because a default json value is null, which would not equal the
  // "errors":[] of a reply without errors.
  static json result(int imported, int skipped, json errors = json::array()) {
    return {{"imported", imported}, {"skipped", skipped}, {"errors", std::move(errors)}};
  }
};

// The LinkedIn import is not listed: it takes its file as "path" instead of "csvPath" and words
// its open error differently.
constexpr const char* kCsvImports[] = {"import_companies_csv", "import_persons_csv", "import_actions_csv",
                                       "import_projects_csv"};

TEST_F(CsvImport, EmptyOrHeaderOnlyFilesImportNothing) {
  for (const char* command : kCsvImports) {
    // The header row is never read, UTF-8 or not; a UTF-16 mark would name the file's encoding.
    for (const char* bytes : {"", "name,sector\n", "\xC3\x28 not even text\n"}) {
      EXPECT_EQ(import(command, bytes), result(0, 0)) << command << " " << bytes;
    }
  }
  // Counts cannot be negative, so a sum of zero means that all four tables are empty.
  EXPECT_EQ(count_rows("companies") + count_rows("persons") + count_rows("actions") + count_rows("projects"), 0);
}

// Compares the raw reply, since parsed JSON would hide the member order and any spaces. The lone
// dash stands for an empty name, so that record is an error and not a skip.
TEST_F(CsvImport, AnswersCompactJsonInMemberOrder) {
  auto reply = app_.call("import_companies_csv", json{{"csvPath", csv_file("h\nAcme\n-\n")}});
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, R"({"imported":1,"skipped":0,"errors":["row 3: missing name"]})");
}

TEST_F(CsvImport, Companies) {
  // Of six records, Acme, Zeta and Short are stored, ACME is skipped as a duplicate, and the
  // hyphen and the long dash in rows 3 and 6 count as missing names. Values are trimmed, +3 is
  // read as 3, and "high", not being a number, leaves the priority NULL.
  EXPECT_EQ(import("import_companies_csv",
                   "name,sector,size,website,priority,employees\n"
                   "Acme,Tools,PME,acme.example,+3,120\n"
                   "-,ignored\n"
                   "ACME,Duplicate\n"
                   " Zeta ,\u2014, - ,,high,\n"
                   "\u2014\n"
                   "Short\n"),
            result(3, 1, {"row 3: missing name", "row 6: missing name"}));
  // The comparison created_at = updated_at yields 1 in SQL, so the "1" column says that both times
  // are the same.
  EXPECT_EQ(rows("SELECT name, sector, size, website, priority, number_of_employees, created_at = updated_at, "
                 "created_at FROM companies ORDER BY name"),
            (Rows{{"Acme", "Tools", "PME", "acme.example", "3", "120", "1", std::string(kNow)},
                  {"Short", "NULL", "NULL", "NULL", "NULL", "NULL", "1", std::string(kNow)},
                  {"Zeta", "NULL", "NULL", "NULL", "NULL", "NULL", "1", std::string(kNow)}}));
}

// Insert failures end the import with the database's error; what was inserted before stays.
TEST_F(CsvImport, FailingInsertStopsTheImportAndKeepsEarlierRows) {
  // The 7 is the fifth field, the priority, and breaks the table's CHECK. First was stored before
  // it and stays; Third is never reached.
  const std::string error =
      app_.fails("import_companies_csv", {{"csvPath", csv_file("name,s,s,w,priority\nFirst\nSecond,,,,7\nThird\n")}});
  EXPECT_TRUE(error.starts_with("sqlite: CHECK constraint failed")) << error;
  EXPECT_EQ(rows("SELECT name FROM companies"), (Rows{{"First"}}));
}

TEST_F(CsvImport, Persons) {
  execute_sql("INSERT INTO companies (id, name, created_at, updated_at) VALUES ('c-1', 'Acme', 't', 't')");
  // Marie has no last name and is an error, but a missing first name is accepted and stored as
  // empty text. The dash in "-,SOLO" also becomes an empty first name, which makes that record a
  // duplicate of ",Solo". The unknown company Nowhere raises no error and leaves the link NULL.
  EXPECT_EQ(import("import_persons_csv",
                   "first,last,department,role,company,mobile,email,circle\n"
                   "Jean,Dupont,Sales,Lead,ACME,0600,jean@acme.example,2\n"
                   "Marie,,Sales\n"
                   ",Solo,,,Nowhere\n"
                   "-,SOLO\n"
                   "JEAN,dupont\n"),
            result(2, 2, {"row 3: missing last name"}));
  EXPECT_EQ(rows("SELECT first_name, last_name, department, role, current_company_id, mobile_phone, "
                 "professional_email, other_emails, circle_of_relation FROM persons ORDER BY last_name"),
            (Rows{{"Jean", "Dupont", "Sales", "Lead", "c-1", "0600", "jean@acme.example", "[]", "2"},
                  {"", "Solo", "NULL", "NULL", "NULL", "NULL", "NULL", "[]", "NULL"}}));
}

TEST_F(CsvImport, RecordsTheReaderCannotDecodeAreReportedByRow) {
  // The first record spans two lines: rows count records, the reader's text names the line.
  EXPECT_EQ(import("import_projects_csv", "name,status,description\n\"Two\nlines\"\nBad\xC3(\nGood\n"),
            result(2, 0, {"row 3: line 4, field 1: " + std::string(testing::kNotUtf8)}));
  EXPECT_EQ(rows("SELECT name FROM projects ORDER BY name"), (Rows{{"Good"}, {"Two\nlines"}}));
}

// A list a spreadsheet saved again in Windows-1252 or Latin-1: each row it cannot read says the
// file is not UTF-8 text and what to do, and the others are imported. UTF-8 with its mark is
// read whole.
TEST_F(CsvImport, PersonsFromAListSavedInAnotherEncoding) {
  for (const auto& list : testing::resaved_lists()) {
    SCOPED_TRACE(list.encoding);
    // Without this, persons left from the previous list would be skipped as duplicates and the
    // counts would be off.
    execute_sql("DELETE FROM persons");
    if (list.is_utf8) {
      EXPECT_EQ(import("import_persons_csv", list.bytes), result(6, 0));
      // First and last name are joined, so a person is counted only if both halves were decoded
      // correctly.
      EXPECT_EQ(count_rows("persons WHERE first_name || last_name IN ('RenéeO’Neil', 'BjörnÅberg')"), 2);
    } else {
      // Six records fill rows 2 to 7; rows 5 and 7 fail and four remain. Row and line agree here
      // because no record spans two lines.
      EXPECT_EQ(import("import_persons_csv", list.bytes),
                result(4, 0,
                       {"row 5: line 5, field 1: " + std::string(testing::kNotUtf8),
                        "row 7: line 7, field 1: " + std::string(testing::kNotUtf8)}));
      EXPECT_EQ(count_rows("persons"), 4);
    }
  }
}

TEST_F(CsvImport, ActionsStatusesDatesAndRecipients) {
  execute_sql(
      "INSERT INTO persons (id, first_name, last_name, created_at, updated_at) VALUES "
      "('p-jean', 'Jean', 'Dupont', 't', 't'), ('p-marie', 'Marie', 'Curie', 't', 't'), "
      "('p-anne', 'Anne', 'Marie Dupont', 't', 't');");
  // "Dupont Jean" is found with its names swapped, and "Anne Marie Dupont" although her last name
  // has two words. Solo, Nobody Here and the empty entries match no one and are dropped without an
  // error.
  EXPECT_EQ(import("import_actions_csv",
                   "id,title,status,x,recipients,type,scheduled,completed\n"
                   "1,Kick-off,Terminé,,\"Dupont Jean, Marie Curie\",Meeting,25/12/2024 10:30,5/1/2025\n"
                   "2,Call,EN COURS,,\"Anne Marie Dupont,Solo,Nobody Here,,\",,\n"
                   "3,Write,whatever\n"
                   "4,,done\n"
                   "5,Odd date,,,,,2024/03/05,-\n"),
            result(4, 0, {"row 5: missing title"}));
  // Dates with slashes are read as day, month, year by position and written in reverse: 5/1/2025
  // becomes 2025-01-05, and 2024/03/05 becomes 05-03-2024. The time of day is dropped, and an
  // action without a date gets the import day, 2024-06-30.
  EXPECT_EQ(rows("SELECT title, status, discussion_type, scheduled_date, completed_date, preparation, conclusion "
                 "FROM actions ORDER BY title"),
            (Rows{{"Call", "in progress", "NULL", "2024-06-30", "NULL", "NULL", "NULL"},
                  {"Kick-off", "done", "Meeting", "2024-12-25", "2025-01-05", "NULL", "NULL"},
                  {"Odd date", "to do", "NULL", "05-03-2024", "NULL", "NULL", "NULL"},
                  {"Write", "to do", "NULL", "2024-06-30", "NULL", "NULL", "NULL"}}));
  EXPECT_EQ(rows("SELECT a.title, l.person_id FROM action_to_persons l JOIN actions a ON a.id = l.action_id "
                 "ORDER BY a.title, l.person_id"),
            (Rows{{"Call", "p-anne"}, {"Kick-off", "p-jean"}, {"Kick-off", "p-marie"}}));
}

TEST_F(CsvImport, ActionStatusWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"DONE", "done"},
      {"Fait", "done"},
      {"termine", "done"},
      {"TERMINÉ", "done"},
      {"En Cours", "in progress"},
      {"IN PROGRESS", "in progress"},
      {"à faire", "to do"},
      {"", "to do"},
      {"finished", "to do"},
  };
  std::string file = "id,title,status\n";
  // The word is also the title, since undated actions with equal titles would be duplicates. The
  // brackets keep the title of the empty word from being empty, which would be an error.
  for (const auto& [word, stored] : cases) file += std::string("x,[") + word + "]," + word + "\n";
  EXPECT_EQ(import("import_actions_csv", file)["imported"], std::size(cases));
  for (const auto& [word, stored] : cases) {
    EXPECT_EQ(rows(std::string("SELECT status FROM actions WHERE title = '[") + word + "]'"), (Rows{{stored}})) << word;
  }
}

TEST_F(CsvImport, UndatedActionsAreDuplicatesOnTheirImportDay) {
  const std::string file = "id,title\n1,Weekly call\n2,Review\n";
  EXPECT_EQ(import("import_actions_csv", file), result(2, 0));
  EXPECT_EQ(import("import_actions_csv", file), result(0, 2));
  // This is midnight UTC on 1 July 2024, the day after the pinned 30 June. The same titles now
  // fall on a new day and are no longer duplicates, although the file and its ids are unchanged.
  set_clock_for_testing([] { return std::chrono::system_clock::time_point(std::chrono::seconds(1719792000)); });
  EXPECT_EQ(import("import_actions_csv", file), result(2, 0));  // the next UTC day
}

TEST_F(CsvImport, ProjectsStatusesAndCompanies) {
  execute_sql(
      "INSERT INTO companies (id, name, created_at, updated_at) VALUES "
      "('c-acme', 'Acme', 't', 't'), ('c-zeta', 'Zeta', 't', 't');");
  // "closed" is not a known status and falls back to Active. The later LAUNCH is skipped and does
  // not change the stored Launch, which stays Inactive. Company names are trimmed and matched
  // without regard to case; Unknown and the empty entries are dropped without an error.
  EXPECT_EQ(import("import_projects_csv",
                   "name,status,description,companies\n"
                   "Launch,INACTIF,First launch,\"acme, Zeta ,Unknown,,\"\n"
                   "Retired,inactive\n"
                   "Ongoing,closed,,-\n"
                   "LAUNCH,Active\n"),
            result(3, 1));
  EXPECT_EQ(
      rows("SELECT name, status, description FROM projects ORDER BY name"),
      (Rows{{"Launch", "Inactive", "First launch"}, {"Ongoing", "Active", "NULL"}, {"Retired", "Inactive", "NULL"}}));
  EXPECT_EQ(rows("SELECT company_id FROM project_companies ORDER BY company_id"), (Rows{{"c-acme"}, {"c-zeta"}}));
}

TEST_F(CsvImport, FailuresBeforeTheFirstRecord) {
  const std::string missing = file("missing.csv");
  for (const char* command : kCsvImports) {
    EXPECT_EQ(app_.fails(command, {{"csvPath", missing}}), "Cannot open CSV: No such file or directory (os error 2)");
  }
  EXPECT_EQ(app_.fails("import_linkedin_csv", {{"path", missing}}), "open CSV: No such file or directory (os error 2)");

  // Comes after the missing file checks, which need a working lock to show that their error is
  // about the file alone. From here on the file can be opened, so what fails is the lock.
  testing::poison(state().db);
  const std::string present = csv_file("h\nAcme\n");
  for (const char* command : kCsvImports) EXPECT_EQ(app_.fails(command, {{"csvPath", present}}), "db lock poisoned");
  EXPECT_EQ(app_.fails("import_linkedin_csv", {{"path", present}}), "db lock poisoned");
}

}  // namespace
}  // namespace lumevrin
