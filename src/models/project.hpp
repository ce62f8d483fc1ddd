#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/fields.hpp"
#include "models/json_writer.hpp"
#include "models/read_errors.hpp"

namespace lumevrin::models {

class JsonTextReader;

// The status a new project gets when the page sends none; also the column's default.
inline constexpr std::string_view kDefaultProjectStatus = "Active";

struct ProjectInput {
  std::string name;
  std::optional<std::string> description;
  // Applied only when the member is absent: an empty status stays empty, null is refused.
  std::string status{kDefaultProjectStatus};
  std::vector<std::string> company_ids;

  bool operator==(const ProjectInput&) const = default;
};

struct Project : StoredId, ProjectInput, StoredTimes {
  bool operator==(const Project&) const = default;
};

using ProjectField = RecordField<Project, ProjectInput>;

// The fields in the order of the JSON form (see RecordField); the CSV import's cells are
// positions in its own file layout.
inline constexpr ProjectField kProjectFields[] = {
    ProjectField::id(),
    ProjectField::of("name", &ProjectInput::name, "name")
        .required()
        .imported_from(0, CsvCellRule::required_text),
    ProjectField::of("description", &ProjectInput::description, "description")
        .imported_from(2, CsvCellRule::optional_text),
    ProjectField::of("status", &ProjectInput::status, "status")
        .required()
        .imported_from(1, CsvCellRule::project_status),
    ProjectField::of("companyIds", &ProjectInput::company_ids, "").required().csv_joined_by(";"),
    ProjectField::created_at(),
    ProjectField::updated_at(),
};

void write_json(JsonWriter& writer, const Project& project);
ReadResult<ProjectInput> read_project_input(const nlohmann::json& input);
ReadResult<Project> read_project(JsonTextReader& reader);

}  // namespace lumevrin::models
