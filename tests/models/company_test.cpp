/*
 * Checks the JSON forms of a company: CompanyInput read from an argument tree, Company written to
 * text and read from an export document. Much of the input table sits at the edges of the 32-bit
 * priority and the 64-bit employee count, where the wording of a refusal depends on how the number
 * was parsed. An input may leave out any member, whereas a Company without its project list is
 * refused with the position in the text.
 */
#include "models/company.hpp"

#include <gtest/gtest.h>

#include "models/reader_cases.hpp"

namespace lumevrin::models {
namespace {

using testing::changed;
using testing::ReaderCase;

std::expected<CompanyInput, std::string> refused(std::string message) {
  return testing::refused<CompanyInput>(std::move(message));
}
// Builds an expected value from the defaults and one edit, so members a case does not mention must
// come out at their defaults.
template <class Change>
CompanyInput input_with(Change change) {
  return changed(CompanyInput{}, change);
}

TEST(CompanyInputTest, ReadsTheArgumentTree) {
  // An integer outside the target range is an invalid value, but a number written with a point or
  // an exponent is an invalid type, even 3.0. One below the 64-bit minimum fits no integer type,
  // so it is held as floating point and the message shows it rounded to -9223372036854775808.0.
  // One above the maximum still fits an unsigned 64-bit integer and is reported exactly. Repeated
  // project ids are kept.
  const std::vector<ReaderCase<CompanyInput>> cases = {
      {"empty object: empty name and projects, no optional values", "{}", CompanyInput{}},
      {"every member",
       R"({"name":"Acme","website":"acme.fr","sector":"Tech","size":"PME",
           "numberOfEmployees":120,"description":"d","priority":1,"parentCompanyId":"c0",
           "projectIds":["j1","j1"]})",
       CompanyInput{"Acme", "acme.fr", "Tech", "PME", 120, "d", 1, "c0", {"j1", "j1"}}},
      {"null optional is none, empty string is a text", R"({"website":"","sector":null})",
       input_with([](CompanyInput& c) { c.website = ""; })},
      {"snake_case members are skipped", R"({"number_of_employees":5,"parent_company_id":"c"})",
       CompanyInput{}},
      {"priority 9 passes to the database's check", R"({"priority":9})",
       input_with([](CompanyInput& c) { c.priority = 9; })},
      {"employees at the 64-bit bounds",
       R"({"numberOfEmployees":-9223372036854775808})",
       input_with([](CompanyInput& c) { c.number_of_employees = INT64_MIN; })},
      {"employees at the top of 64 bits", R"({"numberOfEmployees":9223372036854775807})",
       input_with([](CompanyInput& c) { c.number_of_employees = INT64_MAX; })},
      {"name null", R"({"name":null})", refused("invalid type: null, expected a string")},
      {"projectIds null", R"({"projectIds":null})",
       refused("invalid type: null, expected a sequence")},
      {"projectIds with a number", R"({"projectIds":["j1",2]})",
       refused("invalid type: integer `2`, expected a string")},
      {"priority above 32 bits", R"({"priority":2147483648})",
       refused("invalid value: integer `2147483648`, expected i32")},
      {"priority written 3.0", R"({"priority":3.0})",
       refused("invalid type: floating point `3.0`, expected i32")},
      {"priority as a string", R"({"priority":"3"})",
       refused("invalid type: string \"3\", expected i32")},
      {"employees above 64 bits", R"({"numberOfEmployees":9223372036854775808})",
       refused("invalid value: integer `9223372036854775808`, expected i64")},
      {"employees below 64 bits count as floating point",
       R"({"numberOfEmployees":-9223372036854775809})",
       refused("invalid type: floating point `-9223372036854775808.0`, expected i64")},
      {"employees written 1e3", R"({"numberOfEmployees":1e3})",
       refused("invalid type: floating point `1000.0`, expected i64")},
      {"employees as a boolean", R"({"numberOfEmployees":false})",
       refused("invalid type: boolean `false`, expected i64")},
      {"array form is refused", R"(["Acme"])",
       refused("invalid type: sequence, expected struct CompanyInput")},
  };
  testing::expect_tree_reads(read_company_input, cases);
}

// Shared by the writing and reading tests. Its unset optionals stand both for members that are
// null and for members that are absent.
Company minimal_company() {
  Company company;
  company.id = "c1";
  company.name = "Acme";
  company.created_at = "t1";
  company.updated_at = "t2";
  return company;
}

TEST(CompanyTest, WritesAllTwelveMembersInDeclarationOrder) {
  EXPECT_EQ(to_json(minimal_company()),
            R"({"id":"c1","name":"Acme","website":null,"sector":null,"size":null,)"
            R"("numberOfEmployees":null,"description":null,"priority":null,)"
            R"("parentCompanyId":null,"projectIds":[],"createdAt":"t1","updatedAt":"t2"})");
  // The values go by position, so moving a member in the struct breaks this line or the text
  // below. The writer passes -1 employees through unchanged.
  const Company full{"c1", "Acme", "w", "s", "PME", -1, "d", 5, "c0", {"j1", "j2"}, "t1", "t2"};
  EXPECT_EQ(to_json(full),
            R"({"id":"c1","name":"Acme","website":"w","sector":"s","size":"PME",)"
            R"("numberOfEmployees":-1,"description":"d","priority":5,"parentCompanyId":"c0",)"
            R"("projectIds":["j1","j2"],"createdAt":"t1","updatedAt":"t2"})");
}

TEST(CompanyTest, ReadsFromTheExportDocumentsText) {
  const std::vector<ReaderCase<Company>> cases = {
      {"required members, priority null and an extra member",
       R"({"extra":{"a":[1,2]},"updatedAt":"t2","createdAt":"t1","projectIds":[],"name":"Acme",
           "id":"c1","priority":null})",
       minimal_company()},
      {"without projectIds", "{\"id\":\"c1\",\"name\":\"Acme\",\"createdAt\":\"t1\",\n"
                             "\"updatedAt\":\"t2\"}",
       testing::refused<Company>("missing field `projectIds` at line 2 column 17")},
  };
  testing::expect_text_reads(read_company, cases);
}

}  // namespace
}  // namespace lumevrin::models
