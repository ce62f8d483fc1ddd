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

struct Company {
  std::string id;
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
  std::string created_at;
  std::string updated_at;

  bool operator==(const Company&) const = default;
};

struct CompanyInput {
  std::string name;
  std::optional<std::string> website;
  std::optional<std::string> sector;
  std::optional<std::string> size;
  std::optional<std::int64_t> number_of_employees;
  std::optional<std::string> description;
  std::optional<std::int32_t> priority;
  std::optional<std::string> parent_company_id;
  std::vector<std::string> project_ids;

  bool operator==(const CompanyInput&) const = default;
};

using CompanyField = RecordField<Company, CompanyInput>;

inline constexpr CompanyField kCompanyFields[] = {
    CompanyField::id(),
    CompanyField{"name", &Company::name, &CompanyInput::name, "name"}.required(),
    CompanyField{"website", &Company::website, &CompanyInput::website, "website"},
    CompanyField{"sector", &Company::sector, &CompanyInput::sector, "sector"},
    CompanyField{"size", &Company::size, &CompanyInput::size, "size"},
    CompanyField{"numberOfEmployees", &Company::number_of_employees, &CompanyInput::number_of_employees, "number_of_employees"},
    CompanyField{"description", &Company::description, &CompanyInput::description, "description"},
    CompanyField{"priority", &Company::priority, &CompanyInput::priority, "priority"},
    CompanyField{"parentCompanyId", &Company::parent_company_id, &CompanyInput::parent_company_id, "parent_company_id"},
    CompanyField{"projectIds", &Company::project_ids, &CompanyInput::project_ids, ""}.required().not_in_csv(),
    CompanyField::created_at(),
    CompanyField::updated_at(),
};

void write_json(JsonWriter& writer, const Company& company);
ReadResult<CompanyInput> read_company_input(const nlohmann::json& input);
ReadResult<Company> read_company(JsonTextReader& reader);

}  // namespace lumevrin::models
