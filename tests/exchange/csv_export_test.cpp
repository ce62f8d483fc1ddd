#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "exchange/exchange_fixture.hpp"
#include "support/file_size_limit.hpp"
#include "support/poison.hpp"

namespace lumevrin {
namespace {

using testing::write_file_bytes;

const std::filesystem::path kGoldenDir = EXCHANGE_GOLDEN_DIR;
const char* const kEntities[] = {"persons", "companies", "actions", "projects"};

class CsvExport : public testing::ExchangeTest {
 protected:
  static std::string golden(const std::string& name) { return read_text((kGoldenDir / name).string()); }
  static std::string header_line(const std::string& entity) {
    const std::string text = golden(entity + ".csv");
    return text.substr(0, text.find('\n') + 1);
  }
};

// Header texts, joined lists, quoting, integers (a negative one included), cells left empty
// for null and for the empty text, row order and the final line feed; no birthday column.
TEST_F(CsvExport, WritesEachEntityAsItsGolden) {
  execute_sql(golden("records.sql"));
  for (const std::string entity : kEntities) {
    const std::string path = file(entity + ".csv");
    EXPECT_EQ(app_.ok("export_csv", {{"entity", entity}, {"path", path}}), path);
    EXPECT_EQ(read_text(path), golden(entity + ".csv")) << entity;
  }
}

TEST_F(CsvExport, AnEmptyEntityGivesItsHeaderAlone) {
  for (const std::string entity : kEntities) {
    const std::string path = file(entity + ".csv");
    app_.ok("export_csv", {{"entity", entity}, {"path", path}});
    EXPECT_EQ(read_text(path), header_line(entity)) << entity;
  }
}

TEST_F(CsvExport, ReplacesAnExistingFileAndCreatesMissingFolders) {
  const std::string existing = file("projects.csv");
  write_file_bytes(existing, std::string(4096, 'x'));
  app_.ok("export_csv", {{"entity", "projects"}, {"path", existing}});
  EXPECT_EQ(read_text(existing), header_line("projects"));

  const std::string nested = file("new/deeper/projects.csv");
  EXPECT_EQ(app_.ok("export_csv", {{"entity", "projects"}, {"path", nested}}), nested);
  EXPECT_EQ(read_text(nested), header_line("projects"));
}

TEST_F(CsvExport, RefusesAnEntityOutsideTheFourBeforeTouchingAnything) {
  const std::string path = file("never.csv");
  EXPECT_EQ(app_.fails("export_csv", {{"entity", "Persons"}, {"path", path}}),
            "invalid args `entity` for command `export_csv`: unknown variant `Persons`, expected one of "
            "`persons`, `companies`, `actions`, `projects`");
  EXPECT_EQ(app_.fails("export_csv", {{"entity", 3}, {"path", path}}),
            "invalid args `entity` for command `export_csv`: invalid type: integer `3`, expected string or map");
  EXPECT_EQ(app_.fails("export_csv", {{"entity", nullptr}, {"path", path}}),
            "invalid args `entity` for command `export_csv`: invalid type: null, expected string or map");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CsvExport, ReportsEachStepWithItsErrorKind) {
  write_file_bytes(file("plain-file"), "x");
  std::filesystem::create_directory(file("a-folder"));
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {file("plain-file/persons.csv"), "io: Not a directory (os error 20)"},
      {file("a-folder"), "csv: Is a directory (os error 21)"},
      {"/dev/full", "csv: not a regular file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app_.fails("export_csv", {{"entity", "persons"}, {"path", c.path}}), c.error) << c.path;
  }
}

// The rows go to a file beside the target that replaces it only when whole: an export that
// fails half-way leaves the last good export, and nothing else, in the folder.
TEST_F(CsvExport, AFailedExportLeavesThePreviousFile) {
  const std::string existing = file("exports/projects.csv");
  ASSERT_TRUE(files::create_dir_all(file("exports")).has_value());
  write_file_bytes(existing, "the last good export");
  execute_sql("INSERT INTO projects (id, name, description, status, created_at, updated_at) VALUES "
              "('p', 'Big', replace(hex(zeroblob(32768)), '0', 'x'), 'Active', 't', 't')");
  {
    // The header fits the buffer and meets the full disk at the final flush; a row larger than
    // the buffer meets it while the rows are written.
    testing::FileSizeLimit full_disk(64);
    EXPECT_EQ(app_.fails("export_csv", {{"entity", "persons"}, {"path", existing}}),
              "io: File too large (os error 27)");
    EXPECT_EQ(app_.fails("export_csv", {{"entity", "projects"}, {"path", existing}}),
              "csv: File too large (os error 27)");
  }
  // A title stored as a blob makes the loader fail after the header went out.
  execute_sql("INSERT INTO actions (id, title, status, scheduled_date, created_at, updated_at) "
              "VALUES ('a', x'41', 'to do', '2024', 't', 't')");
  EXPECT_TRUE(app_.fails("export_csv", {{"entity", "actions"}, {"path", existing}}).starts_with("sqlite: "));

  EXPECT_EQ(read_text(existing), "the last good export");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file("exports")), {}), 1);
}

// A spreadsheet opening the file runs a cell that begins with =, +, -, @, a tab or a carriage
// return: such text gets an apostrophe in front; a number column's negative number stays a number.
TEST_F(CsvExport, TextThatASpreadsheetWouldRunIsWrittenAsText) {
  execute_sql(
      "INSERT INTO companies (id, name, website, sector, size, number_of_employees, description, priority, "
      "created_at, updated_at) VALUES ('c', '=HYPERLINK(\"http://x\")', '+1', '-2', '@SUM(A1)', -2, "
      "char(9) || 'tab', 3, 't', 't'), ('d', 'plain = text', 'a-b', NULL, NULL, NULL, char(13) || 'cr', NULL, "
      "'t', 't')");
  const std::string path = file("companies.csv");
  app_.ok("export_csv", {{"entity", "companies"}, {"path", path}});
  EXPECT_EQ(read_text(path), header_line("companies") +
                                 "c,\"'=HYPERLINK(\"\"http://x\"\")\",'+1,'-2,'@SUM(A1),-2,'\ttab,3,,t,t\n"
                                 "d,plain = text,a-b,,,,\"'\rcr\",,,t,t\n");
}

TEST_F(CsvExport, RefusesToRunOnAPoisonedLock) {
  testing::poison(state().db);
  const std::string path = file("persons.csv");
  EXPECT_EQ(app_.fails("export_csv", {{"entity", "persons"}, {"path", path}}), "db lock poisoned");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace lumevrin
