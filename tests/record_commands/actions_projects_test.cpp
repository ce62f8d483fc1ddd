// What actions and projects add to the shared shape: their defaults and their list orders.
#include "record_fixture.hpp"

namespace lumevrin::testing {
namespace {

using nlohmann::json;
using ActionsAndProjects = RecordTest;

// Keeps the order of the list. The member must hold a string in each record, as the JSON library
// throws when it converts null to one.
std::vector<std::string> listed(TestApp& app, const std::string& command, const std::string& member) {
  std::vector<std::string> values;
  for (const auto& record : app.ok(command)) values.push_back(record[member]);
  return values;
}

TEST_F(ActionsAndProjects, ActionsListLatestScheduledFirstAndTheEmptyDateLast) {
  const json blank = app_.ok("create_action", {{"input", json::object()}});
  EXPECT_EQ(blank["title"], "");
  EXPECT_EQ(blank["status"], "to do");
  EXPECT_EQ(blank["scheduledDate"], "");
  EXPECT_EQ(blank["completedDate"], nullptr);
  // The dates are created out of order, and the blank action before them, so creation order cannot
  // pass for the sort. As text, "2024-04-01" falls between the March and May values, and the empty
  // string is lower than all of them.
  for (const char* date : {"2024-03-02T09:00:00+00:00", "2024-05-01T09:00:00+00:00", "2024-04-01"}) {
    create("create_action", {{"title", date}, {"scheduledDate", date}});
  }
  EXPECT_EQ(listed(app_, "list_actions", "scheduledDate"),
            (std::vector<std::string>{"2024-05-01T09:00:00+00:00", "2024-04-01", "2024-03-02T09:00:00+00:00", ""}));
}

TEST_F(ActionsAndProjects, AnActionsStatusAndDatesAreStoredAsSent) {
  const json input = {{"title", "Call"}, {"status", "done"}, {"scheduledDate", "tomorrow"}};
  const json created = app_.ok("create_action", {{"input", input}});
  EXPECT_EQ(created["status"], "done");
  // The date is free text here: a word is stored and returned unchanged.
  EXPECT_EQ(created["scheduledDate"], "tomorrow");
  // Creating an action as done does not fill in its completion date.
  EXPECT_EQ(created["completedDate"], nullptr);
}

TEST_F(ActionsAndProjects, ProjectsListByNameIgnoringAsciiCase) {
  const json blank = app_.ok("create_project", {{"input", json::object()}});
  EXPECT_EQ(blank["name"], "");
  EXPECT_EQ(blank["status"], "Active");
  EXPECT_EQ(blank["description"], nullptr);
  for (const char* name : {"beta", "Été", "alpha2", "Alpha"}) create("create_project", {{"name", name}});
  // The empty name comes first and "Alpha" precedes "alpha2" as its prefix. É begins with a byte
  // above the ASCII range, so it sorts after "beta".
  EXPECT_EQ(listed(app_, "list_projects", "name"), (std::vector<std::string>{"", "Alpha", "alpha2", "beta", "Été"}));
}

TEST_F(ActionsAndProjects, AProjectUpdateWithoutDescriptionClearsIt) {
  const std::string id = create("create_project", {{"name", "Apollo"}, {"description", "To the moon"}});
  // An update replaces the whole record, so a member left out ends up the same as one sent as
  // null.
  EXPECT_EQ(app_.ok("update_project", {{"id", id}, {"input", {{"name", "Apollo"}}}})["description"], nullptr);
  EXPECT_EQ(
      app_.ok("update_project", {{"id", id}, {"input", {{"name", "Apollo"}, {"description", nullptr}}}})["status"],
      "Active");
}

}  // namespace
}  // namespace lumevrin::testing
