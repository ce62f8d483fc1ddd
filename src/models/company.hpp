#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/fields.hpp"
#include "models/json_writer.hpp"
#include "models/read_errors.hpp"

namespace lumevrin::models {

class JsonTextReader;

struct CompanyInput {
  std::string name;
  std::optional<std::string> website;
  std::optional<std::string> sector;
  std::optional<std::string> size;
  std::optional<std::int64_t> number_of_employees;
  std::optional<std::string> description;
  // Any 32-bit value passes here; the table's check keeps the database to 1 to 5.
  std::optional<std::int32_t> priority;
  std::optional<std::string> parent_company_id;
  std::vector<std::string> project_ids;

  bool operator==(const CompanyInput&) const = default;
};

struct Company : StoredId, CompanyInput, StoredTimes {
  bool operator==(const Company&) const = default;
};

using CompanyField = RecordField<Company, CompanyInput>;

// The fields in the order of the JSON form (see RecordField); the CSV import's cells are
// positions in its own file layout.
inline constexpr CompanyField kCompanyFields[] = {
    CompanyField::id(),
    CompanyField::of("name", &CompanyInput::name, "name")
        .required()
        .imported_from(0, CsvCellRule::required_text),
    CompanyField::of("website", &CompanyInput::website, "website")
        .imported_from(3, CsvCellRule::optional_text),
    CompanyField::of("sector", &CompanyInput::sector, "sector")
        .imported_from(1, CsvCellRule::optional_text),
    CompanyField::of("size", &CompanyInput::size, "size").imported_from(2, CsvCellRule::optional_text),
    CompanyField::of("numberOfEmployees", &CompanyInput::number_of_employees, "number_of_employees")
        .imported_from(5, CsvCellRule::integer),
    CompanyField::of("description", &CompanyInput::description, "description"),
    // An imported priority out of range is the table's CHECK to refuse.
    CompanyField::of("priority", &CompanyInput::priority, "priority")
        .imported_from(4, CsvCellRule::integer),
    CompanyField::of("parentCompanyId", &CompanyInput::parent_company_id, "parent_company_id"),
    CompanyField::of("projectIds", &CompanyInput::project_ids, "").required().not_in_csv(),
    CompanyField::created_at(),
    CompanyField::updated_at(),
};

void write_json(JsonWriter& writer, const Company& company);
ReadResult<CompanyInput> read_company_input(const nlohmann::json& input);
ReadResult<Company> read_company(JsonTextReader& reader);

}  // namespace lumevrin::models
