/*
 * Converts companies to and from JSON with tables derived from kCompanyFields, one for the stored
 * record and one for the page's input.
 */
#include "models/company.hpp"

#include "models/record_fields.hpp"

namespace lumevrin::models {

namespace {

constexpr auto kCompanyJson = record_side(kCompanyFields);
// The fields go in as a template argument, a constant expression, so the result's type can depend
// on which of them have an input member.
constexpr auto kCompanyInputJson = input_side<kCompanyFields>();

}  // namespace

void write_json(JsonWriter& writer, const Company& company) {
  write_record<Company>(writer, company, kCompanyJson);
}

ReadResult<CompanyInput> read_company_input(const nlohmann::json& input) {
  return read_record<CompanyInput>(input, kCompanyInputJson, "struct CompanyInput");
}

ReadResult<Company> read_company(JsonTextReader& reader) {
  return read_record<Company>(reader, kCompanyJson, "struct Company");
}

}  // namespace lumevrin::models
