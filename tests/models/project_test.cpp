/*
 * Checks how a ProjectInput is read from an argument tree and how a Project is written to and read
 * from JSON text. The two differ on status: an input without one gets "Active", while a stored
 * project without one is refused.
 */
#include "models/project.hpp"

#include <gtest/gtest.h>

#include "models/reader_cases.hpp"

namespace lumevrin::models {
namespace {

using testing::changed;
using testing::ReaderCase;

std::expected<ProjectInput, std::string> refused(std::string message) {
  return testing::refused<ProjectInput>(std::move(message));
}
// Builds an expected input from the defaults plus one change, so the default status is already in
// place.
template <class Change>
ProjectInput input_with(Change change) {
  return changed(ProjectInput{}, change);
}

TEST(ProjectInputTest, ReadsTheArgumentTree) {
  // The default status applies only when the member is absent: an empty text is kept as it is and
  // null is an error. The first row's function changes nothing and instead checks that the default
  // really is "Active"; without that, comparing with a default ProjectInput would not show which
  // text it holds.
  const std::vector<ReaderCase<ProjectInput>> cases = {
      {"empty object: status \"Active\", no description", "{}",
       input_with([](ProjectInput& p) { EXPECT_EQ(p.status, "Active"); })},
      {"every member, repeated company kept",
       R"({"name":"CRM","description":"d","status":"Inactive","companyIds":["c1","c1"]})",
       ProjectInput{"CRM", "d", "Inactive", {"c1", "c1"}}},
      {"empty status stays empty", R"({"status":""})",
       input_with([](ProjectInput& p) { p.status = ""; })},
      {"description null", R"({"description":null})", ProjectInput{}},
      {"snake_case company ids are skipped", R"({"company_ids":["c1"]})", ProjectInput{}},
      {"status null does not fall back to the default", R"({"status":null})",
       refused("invalid type: null, expected a string")},
      {"name null", R"({"name":null})", refused("invalid type: null, expected a string")},
      {"companyIds null", R"({"companyIds":null})",
       refused("invalid type: null, expected a sequence")},
      {"array form is refused", R"(["CRM",null])",
       refused("invalid type: sequence, expected struct ProjectInput")},
  };
  testing::expect_tree_reads(read_project_input, cases);
}

TEST(ProjectTest, WritesAllSevenMembersAndReadsThemBack) {
  const Project project{"j1", "CRM", std::nullopt, "Active", {}, "t1", "t2"};
  const std::string text = to_json(project);
  EXPECT_EQ(text,
            R"({"id":"j1","name":"CRM","description":null,"status":"Active","companyIds":[],)"
            R"("createdAt":"t1","updatedAt":"t2"})");
  // Reads the text just written, so a null description and an empty company list must come back as
  // the same values.
  JsonTextReader reader(text);
  const auto read = read_project(reader);
  ASSERT_TRUE(read.has_value()) << read.error();
  EXPECT_EQ(*read, project);
}

TEST(ProjectTest, ReadsFromTheExportDocumentsText) {
  // A missing description is fine, and unknown members such as tags are skipped whatever they
  // contain. A missing status is reported at the closing brace, the 74th character of that
  // one-line record.
  const std::vector<ReaderCase<Project>> cases = {
      {"without description",
       R"({"id":"j1","name":"CRM","status":"","companyIds":["c1"],"createdAt":"t1",)"
       R"("updatedAt":"t2","tags":[{"id":"x"}]})",
       Project{"j1", "CRM", std::nullopt, "", {"c1"}, "t1", "t2"}},
      {"without status: no default here",
       R"({"id":"j1","name":"CRM","companyIds":[],"createdAt":"t1","updatedAt":"t2"})",
       testing::refused<Project>("missing field `status` at line 1 column 74")},
  };
  testing::expect_text_reads(read_project, cases);
}

}  // namespace
}  // namespace lumevrin::models
