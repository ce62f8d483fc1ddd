#include <filesystem>
#include <string>
#include <vector>

#include "data_safety/safety_fixture.hpp"

namespace lumevrin {
namespace {

namespace fs = std::filesystem;

class PathArguments : public testing::SafetyTest {};

// The system cuts a path at its NUL: "good.json\0.evil" would import good.json, and an
// attachment would be recorded under one name and copied from another file. Every command that
// takes a path refuses one holding a NUL before it runs.
TEST_F(PathArguments, APathHoldingANulIsRefused) {
  // Files that the cut paths would name, each a valid input of its command.
  app_.ok("export_json", {{"path", path("good.json")}});
  write_file("good.csv", "name\nNew company\n");
  const std::string backup = app_.ok("run_backup_now").get<std::string>();
  const std::string nul("\0", 1);

  const struct {
    std::string command;
    nlohmann::json arguments;
    std::string key;
  } cases[] = {
      {"export_json", {{"path", path("out.json") + nul + ".evil"}}, "path"},
      {"export_csv", {{"entity", "persons"}, {"path", path("out.csv") + nul + ".evil"}}, "path"},
      {"import_json", {{"path", path("good.json") + nul + ".evil"}, {"replace", true}}, "path"},
      {"import_companies_csv", {{"csvPath", path("good.csv") + nul + ".evil"}}, "csvPath"},
      {"import_persons_csv", {{"csvPath", path("good.csv") + nul}}, "csvPath"},
      {"import_actions_csv", {{"csvPath", path("good.csv") + nul}}, "csvPath"},
      {"import_projects_csv", {{"csvPath", path("good.csv") + nul}}, "csvPath"},
      {"import_linkedin_csv", {{"path", path("good.csv") + nul + ".evil"}}, "path"},
      {"restore_from_backup", {{"path", backup + nul + ".evil"}}, "path"},
      {"add_attachment",
       {{"entityType", "person"}, {"entityId", person_}, {"sourcePath", path("good.csv") + nul + ".exe"}},
       "sourcePath"},
      {"set_custom_db_path", {{"path", path("moved.db") + nul + ".evil"}}, "path"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app_.fails(c.command, c.arguments),
              "invalid args `" + c.key + "` for command `" + c.command + "`: a path may not hold a NUL character");
    EXPECT_EQ(facts(), seeded_) << c.command;
  }
  EXPECT_FALSE(fs::exists(path("out.json")));
  EXPECT_FALSE(fs::exists(path("out.csv")));
  EXPECT_FALSE(fs::exists(path("moved.db")));
  EXPECT_EQ(app_.ok("get_custom_db_path"), nullptr);
  expect_unchanged();
}

}  // namespace
}  // namespace lumevrin
