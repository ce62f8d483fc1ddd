#include "models/company.hpp"

#include "models/record_fields.hpp"

namespace lumevrin::models {

namespace {

constexpr Field<Company> kCompanyFields[] = {
    {"id", &Company::id, kRequired},
    {"name", &Company::name, kRequired},
    {"website", &Company::website},
    {"sector", &Company::sector},
    {"size", &Company::size},
    {"numberOfEmployees", &Company::number_of_employees},
    {"description", &Company::description},
    {"priority", &Company::priority},
    {"parentCompanyId", &Company::parent_company_id},
    {"projectIds", &Company::project_ids, kRequired},
    {"createdAt", &Company::created_at, kRequired},
    {"updatedAt", &Company::updated_at, kRequired},
};

constexpr Field<CompanyInput> kCompanyInputFields[] = {
    {"name", &CompanyInput::name},
    {"website", &CompanyInput::website},
    {"sector", &CompanyInput::sector},
    {"size", &CompanyInput::size},
    {"numberOfEmployees", &CompanyInput::number_of_employees},
    {"description", &CompanyInput::description},
    {"priority", &CompanyInput::priority},
    {"parentCompanyId", &CompanyInput::parent_company_id},
    {"projectIds", &CompanyInput::project_ids},
};

}  // namespace

void write_json(JsonWriter& writer, const Company& company) {
  write_record<Company>(writer, company, kCompanyFields);
}

ReadResult<CompanyInput> read_company_input(const nlohmann::json& input) {
  return read_record<CompanyInput>(input, kCompanyInputFields, "struct CompanyInput");
}

ReadResult<Company> read_company(JsonTextReader& reader) {
  return read_record<Company>(reader, kCompanyFields, "struct Company");
}

}  // namespace lumevrin::models
