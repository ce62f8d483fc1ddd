#include "models/project.hpp"

#include "models/record_fields.hpp"

namespace lumevrin::models {

namespace {

constexpr Field<Project> kProjectFields[] = {
    {"id", &Project::id, kRequired},
    {"name", &Project::name, kRequired},
    {"description", &Project::description},
    {"status", &Project::status, kRequired},
    {"companyIds", &Project::company_ids, kRequired},
    {"createdAt", &Project::created_at, kRequired},
    {"updatedAt", &Project::updated_at, kRequired},
};

constexpr Field<ProjectInput> kProjectInputFields[] = {
    {"name", &ProjectInput::name},
    {"description", &ProjectInput::description},
    {"status", &ProjectInput::status},
    {"companyIds", &ProjectInput::company_ids},
};

}  // namespace

void write_json(JsonWriter& writer, const Project& project) {
  write_record<Project>(writer, project, kProjectFields);
}

ReadResult<ProjectInput> read_project_input(const nlohmann::json& input) {
  return read_record<ProjectInput>(input, kProjectInputFields, "struct ProjectInput");
}

ReadResult<Project> read_project(JsonTextReader& reader) {
  return read_record<Project>(reader, kProjectFields, "struct Project");
}

}  // namespace lumevrin::models
