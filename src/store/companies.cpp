#include "store/companies.hpp"

#include "store/record_store.hpp"

namespace lumevrin::store {
namespace {

using models::Company;
using models::CompanyInput;

// Only a company naming itself is refused; longer cycles of parents are stored as given.
Status refuse_own_parent(const std::string& id, const CompanyInput& input) {
  if (input.parent_company_id == id) {
    return std::unexpected(AppError::other("Une entreprise ne peut pas être sa propre entreprise mère."));
  }
  return {};
}

constexpr RecordKind<Company, CompanyInput> kCompanies{
    .table = "companies",
    .fields = models::kCompanyFields,
    .order_by = "name COLLATE NOCASE",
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
    .not_found_after_update = "company not found after update",
    .check_update = refuse_own_parent,
};

}  // namespace

Result<std::vector<Company>> load_all_companies(sqlite::Connection& connection) {
  return load_all(connection, kCompanies);
}

const RecordKind<models::Company, models::CompanyInput>& company_kind() { return kCompanies; }

}  // namespace lumevrin::store
