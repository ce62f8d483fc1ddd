#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data_safety/safety_fixture.hpp"

namespace lumevrin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMB = std::size_t{1} << 20;

class InputLimits : public testing::SafetyTest {
 protected:
  // A file of `bytes` bytes that takes no room on disk.
  std::string sparse_file(const std::string& name, std::uint64_t bytes) {
    write_file(name, "");
    EXPECT_EQ(::truncate(path(name).c_str(), static_cast<off_t>(bytes)), 0);
    return path(name);
  }
};

// 1 MB per text, 10 MB per rich text (an action's preparation and conclusion, a note): refused
// by every command that writes records, tags or settings, naming the limit.
TEST_F(InputLimits, CommandsRefuseTextsOverTheirLimit) {
  const std::string over_text(kMB + 1, 'x');
  const std::string over_rich(10 * kMB + 1, 'x');
  const struct {
    std::string command;
    nlohmann::json arguments;
    std::string error;
  } cases[] = {
      {"create_tag", {{"input", {{"name", over_text}}}},
       "invalid args `input` for command `create_tag`: `name`: text longer than the 1 MB limit"},
      {"create_person", {{"input", {{"firstName", "A"}, {"lastName", "B"}, {"otherEmails", {"a@b.c", over_text}}}}},
       "invalid args `input` for command `create_person`: `otherEmails`: text longer than the 1 MB limit"},
      {"update_company", {{"id", "x"}, {"input", {{"name", "Acme"}, {"description", over_text}}}},
       "invalid args `input` for command `update_company`: `description`: text longer than the 1 MB limit"},
      {"create_action",
       {{"input", {{"title", "T"}, {"scheduledDate", "2024-06-01T09:00:00.000Z"}, {"conclusion", over_rich}}}},
       "invalid args `input` for command `create_action`: `conclusion`: text longer than the 10 MB limit"},
      {"upsert_note", {{"input", {{"entityType", "person"}, {"entityId", person_}, {"content", over_rich}}}},
       "invalid args `input` for command `upsert_note`: `content`: text longer than the 10 MB limit"},
      {"set_setting", {{"key", "k"}, {"value", over_text}},
       "invalid args `value` for command `set_setting`: text longer than the 1 MB limit"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app_.fails(c.command, c.arguments), c.error) << c.command;
  }
  // A rich text may be larger than a plain one.
  create("create_action", {{"title", "Long"},
                           {"scheduledDate", "2024-06-01T09:00:00.000Z"},
                           {"conclusion", std::string(2 * kMB, 'x')}});
  seeded_.rows["actions"] += 1;
  expect_unchanged();
}

// Import files of at most 100 MB (user_files_test holds every reader to it); a field over its
// limit fails its row (CSV) or the document (JSON) with the limit named.
TEST_F(InputLimits, ImportsRefuseFieldsOverTheirLimit) {
  const std::string just_over = sparse_file("just-over.json", 100 * kMB + 1);
  EXPECT_EQ(app_.fails("import_json", {{"path", just_over}, {"replace", true}}),
            "io: file is larger than the 100 MB limit");

  write_file("cell.csv", "name,sector\nBig," + std::string(kMB + 1, 'x') + "\n");
  const auto imported = app_.ok("import_companies_csv", {{"csvPath", path("cell.csv")}});
  EXPECT_EQ(imported["imported"], 0);
  EXPECT_EQ(imported["errors"], nlohmann::json::array({"row 2: line 2, field 2: text longer than the 1 MB limit"}));
  write_file("cell-linkedin.csv", "First Name,Last Name,Position\nAda,Big," + std::string(kMB + 1, 'x') + "\n");
  EXPECT_EQ(app_.fails("import_linkedin_csv", {{"path", path("cell-linkedin.csv")}}),
            "CSV record: line 2, field 3: text longer than the 1 MB limit");

  write_file("field.json", R"({"persons": [{"id": "p", "firstName": ")" + std::string(kMB + 1, 'x') +
                               R"(", "lastName": "L", "otherEmails": [], "createdAt": "t", "updatedAt": "t"}],
                               "companies": [], "actions": [], "projects": [], "version": 1})");
  const std::string error = app_.fails("import_json", {{"path", path("field.json")}, {"replace", true}});
  EXPECT_NE(error.find("`firstName`: text longer than the 1 MB limit"), std::string::npos) << error;
  expect_unchanged();
}

// Limits count what is read, not what a file reports: the files of /proc report 0 bytes and
// some never end (an attachment of /proc/self/pagemap would fill the store), and a file of
// commas is one record of millions of empty cells.
TEST_F(InputLimits, FilesThatReportNothingOrNeverEndAreStopped) {
  for (const char* endless : {"/proc/self/pagemap", "/proc/self/status"}) {
    SCOPED_TRACE(endless);
    EXPECT_EQ(app_.fails("add_attachment", {{"entityType", "person"}, {"entityId", person_}, {"sourcePath", endless}}),
              "io: not a regular file");
    EXPECT_EQ(app_.fails("import_linkedin_csv", {{"path", endless}}), "open CSV: not a regular file");
    EXPECT_EQ(app_.fails("import_json", {{"path", endless}, {"replace", true}}), "io: not a regular file");
    EXPECT_EQ(app_.fails("import_persons_csv", {{"csvPath", endless}}), "Cannot open CSV: not a regular file");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(state().db_path.parent_path() / "attachments"), {}), 1);

  write_file("commas.csv", "First Name,Last Name\n" + std::string(5000, ',') + "\nAda,Byron\n");
  EXPECT_EQ(app_.fails("import_linkedin_csv", {{"path", path("commas.csv")}}),
            "CSV record: line 2: a record has more than the limit of 1000 cells");
  write_file("wide.csv", std::string(2000, ',') + "\n");
  const auto imported = app_.ok("import_companies_csv", {{"csvPath", path("wide.csv")}});
  EXPECT_EQ(imported["imported"], 0);
  expect_unchanged();
}

}  // namespace
}  // namespace lumevrin
