/*
 * Converts projects to and from JSON, with both field lists derived at compile time from
 * kProjectFields, so a table change reaches writing and reading alike.
 */
#include "models/project.hpp"

#include "models/record_fields.hpp"

namespace lumevrin::models {

namespace {

constexpr auto kProjectJson = record_side(kProjectFields);
// Drops the table's required marks: an input without `name` gets an empty one.
constexpr auto kProjectInputJson = input_side<kProjectFields>();

}  // namespace

void write_json(JsonWriter& writer, const Project& project) {
  write_record<Project>(writer, project, kProjectJson);
}

ReadResult<ProjectInput> read_project_input(const nlohmann::json& input) {
  return read_record<ProjectInput>(input, kProjectInputJson, "struct ProjectInput");
}

ReadResult<Project> read_project(JsonTextReader& reader) {
  return read_record<Project>(reader, kProjectJson, "struct Project");
}

}  // namespace lumevrin::models
