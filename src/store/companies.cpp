#include "store/companies.hpp"

#include "store/record_store.hpp"
#include "store/row_json.hpp"
#include "store/row_reader.hpp"

namespace lumevrin::store {
namespace {

using models::Company;
using models::CompanyInput;

// Columns by name, in the table's own order.
#define COMPANY_COLUMNS                                                                                          \
  "id, name, website, sector, size, number_of_employees, description, priority, parent_company_id, created_at, " \
  "updated_at"

Result<Company> company_from_row(const sqlite::Statement& row) {
  Company company;
  RowReader read(row);
  read(company.id)(company.name)(company.website)(company.sector)(company.size)(company.number_of_employees)(
      company.description)(company.priority)(company.parent_company_id)(company.created_at)(company.updated_at);
  if (auto complete = read.finish(); !complete) return std::unexpected(complete.error());
  return company;
}

// The JSON form of the same row, for lists (see RowJson).
Status company_to_json(const sqlite::Statement& row, const RowLinks& projects, models::JsonWriter& out) {
  RowJson write(row, out);
  write.text("id", 0).text("name", 1).optional_text("website", 2).optional_text("sector", 3).optional_text("size", 4);
  write.optional_int64("numberOfEmployees", 5).optional_text("description", 6).optional_int32("priority", 7);
  write.optional_text("parentCompanyId", 8).json_list("projectIds", projects.json());
  write.text("createdAt", 9).text("updatedAt", 10);
  return write.finish();
}

Status insert_company(sqlite::Connection& connection, const std::string& id, const CompanyInput& input,
                      const std::string& now) {
  return run_statement(
      connection,
      "INSERT INTO companies (id, name, website, sector, size, number_of_employees, description, priority, "
      "parent_company_id, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
      id, input.name, input.website, input.sector, input.size, input.number_of_employees, input.description,
      input.priority, input.parent_company_id, now, now);
}

Status update_company(sqlite::Connection& connection, const std::string& id, const CompanyInput& input,
                      const std::string& now) {
  return run_statement(
      connection,
      "UPDATE companies SET name = ?1, website = ?2, sector = ?3, size = ?4, number_of_employees = ?5, "
      "description = ?6, priority = ?7, parent_company_id = ?8, updated_at = ?9 WHERE id = ?10",
      input.name, input.website, input.sector, input.size, input.number_of_employees, input.description, input.priority,
      input.parent_company_id, now, id);
}

// Only a company naming itself is refused; longer cycles of parents are stored as given.
Status refuse_own_parent(const std::string& id, const CompanyInput& input) {
  if (input.parent_company_id == id) {
    return std::unexpected(AppError::other("Une entreprise ne peut pas être sa propre entreprise mère."));
  }
  return {};
}

constexpr RecordKind<Company, CompanyInput> kCompanies{
    .select_all = "SELECT " COMPANY_COLUMNS " FROM companies ORDER BY name COLLATE NOCASE",
    .select_by_id = "SELECT " COMPANY_COLUMNS " FROM companies WHERE id = ?1",
    .delete_by_id = "DELETE FROM companies WHERE id = ?1",
    // Projects write the same table from their side; both see every pair.
    .links =
        {
            .select_for_owner = "SELECT project_id FROM project_companies WHERE company_id = ?1",
            .select_all_pairs = "SELECT company_id, project_id FROM project_companies",
            .delete_for_owner = "DELETE FROM project_companies WHERE company_id = ?1",
            .insert_pair = "INSERT OR IGNORE INTO project_companies (project_id, company_id) VALUES (?1, ?2)",
            .owner_parameter = 2,
        },
    .record_links = &Company::project_ids,
    .input_links = &CompanyInput::project_ids,
    .from_row = company_from_row,
    .write_row = company_to_json,
    .insert = insert_company,
    .update = update_company,
    .not_found_after_update = "company not found after update",
    .check_update = refuse_own_parent,
};

#undef COMPANY_COLUMNS

}  // namespace

Result<std::vector<Company>> load_all_companies(sqlite::Connection& connection) {
  return load_all(connection, kCompanies);
}

Result<std::optional<Company>> find_company(sqlite::Connection& connection, const std::string& id) {
  return find(connection, kCompanies, id);
}

const RecordKind<models::Company, models::CompanyInput>& company_kind() { return kCompanies; }

}  // namespace lumevrin::store
