#include "data/csv_import.hpp"

#include "data/csv_import_entity.hpp"

namespace lumevrin::data {
namespace {

using enum CellRule;

// The duplicate tests compare with SQLite's LOWER, which folds ASCII letters only.

constexpr ImportedCell kCompanyCells[] = {
    {0, required_text},  // name
    {1, optional_text},  // sector
    {2, optional_text},  // size
    {3, optional_text},  // website
    {4, integer},        // priority: out of range is the table's CHECK to refuse
    {5, integer},        // number of employees
};
constexpr std::size_t kCompanyDuplicate[] = {0};
constexpr ImportedEntity kCompanies{
    .cells = kCompanyCells,
    .missing_required = ": missing name",
    .duplicate_sql = "SELECT 1 FROM companies WHERE LOWER(name) = LOWER(?1) LIMIT 1",
    .duplicate_parameters = kCompanyDuplicate,
    .insert_sql =
        "INSERT INTO companies (id, name, sector, size, website, priority, number_of_employees, "
        "created_at, updated_at) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9)",
    .links = std::nullopt,
};

constexpr ImportedCell kPersonCells[] = {
    {0, text_or_empty},    // first name
    {1, required_text},    // last name
    {2, optional_text},    // department
    {3, optional_text},    // role
    {5, optional_text},    // mobile phone
    {6, optional_text},    // professional e-mail
    {7, integer},          // circle of relation
    {4, company_by_name},  // current company, never created here
};
constexpr std::size_t kPersonDuplicate[] = {0, 1};
constexpr ImportedEntity kPersons{
    .cells = kPersonCells,
    .missing_required = ": missing last name",
    .duplicate_sql = "SELECT 1 FROM persons WHERE LOWER(first_name)=LOWER(?1) AND LOWER(last_name)=LOWER(?2) LIMIT 1",
    .duplicate_parameters = kPersonDuplicate,
    .insert_sql =
        "INSERT INTO persons (id, first_name, last_name, department, role, mobile_phone, "
        "professional_email, other_emails, circle_of_relation, current_company_id, created_at, "
        "updated_at) VALUES (?1,?2,?3,?4,?5,?6,?7,'[]',?8,?9,?10,?11)",
    .links = std::nullopt,
};

constexpr ImportedCell kActionCells[] = {
    {1, required_text},   // title
    {2, action_status},   // status word
    {5, optional_text},   // discussion type
    {6, scheduled_date},  // scheduled date
    {7, date},            // completed date
};
// The scheduled date as it will be stored, so an undated action is a duplicate on its import day.
constexpr std::size_t kActionDuplicate[] = {0, 3};
constexpr ImportedEntity kActions{
    .cells = kActionCells,
    .missing_required = ": missing title",
    .duplicate_sql = "SELECT 1 FROM actions WHERE LOWER(title)=LOWER(?1) AND scheduled_date=?2 LIMIT 1",
    .duplicate_parameters = kActionDuplicate,
    .insert_sql =
        "INSERT INTO actions (id, title, status, discussion_type, scheduled_date, completed_date, "
        "created_at, updated_at) VALUES (?1,?2,?3,?4,?5,?6,?7,?8)",
    .links =
        LinkedNames{
            .position = 4,
            .match = NameMatch::first_and_last,
            .lookup_sql =
                "SELECT id FROM persons WHERE LOWER(first_name)=LOWER(?1) AND LOWER(last_name)=LOWER(?2) LIMIT 1",
            .link_sql = "INSERT OR IGNORE INTO action_to_persons (action_id, person_id) VALUES (?1,?2)",
        },
};

constexpr ImportedCell kProjectCells[] = {
    {0, required_text},   // name
    {1, project_status},  // status word
    {2, optional_text},   // description
};
constexpr std::size_t kProjectDuplicate[] = {0};
constexpr ImportedEntity kProjects{
    .cells = kProjectCells,
    .missing_required = ": missing name",
    .duplicate_sql = "SELECT 1 FROM projects WHERE LOWER(name) = LOWER(?1) LIMIT 1",
    .duplicate_parameters = kProjectDuplicate,
    .insert_sql =
        "INSERT INTO projects (id, name, status, description, created_at, updated_at) "
        "VALUES (?1,?2,?3,?4,?5,?6)",
    .links =
        LinkedNames{
            .position = 3,
            .match = NameMatch::whole_name,
            .lookup_sql = "SELECT id FROM companies WHERE LOWER(name) = LOWER(?1) LIMIT 1",
            .link_sql = "INSERT OR IGNORE INTO project_companies (project_id, company_id) VALUES (?1,?2)",
        },
};

}  // namespace

void write_json(models::JsonWriter& writer, const ImportResult& result) {
  writer.begin_object();
  writer.key("imported").unsigned_integer(result.imported);
  writer.key("skipped").unsigned_integer(result.skipped);
  writer.key("errors").string_list(result.errors);
  writer.end_object();
}

std::string to_json(const ImportResult& result) { return models::to_json(result); }

Result<ImportResult> import_companies_csv(AppState& state, const std::string& csv_path) {
  return import_csv(state, csv_path, kCompanies);
}

Result<ImportResult> import_persons_csv(AppState& state, const std::string& csv_path) {
  return import_csv(state, csv_path, kPersons);
}

Result<ImportResult> import_actions_csv(AppState& state, const std::string& csv_path) {
  return import_csv(state, csv_path, kActions);
}

Result<ImportResult> import_projects_csv(AppState& state, const std::string& csv_path) {
  return import_csv(state, csv_path, kProjects);
}

}  // namespace lumevrin::data
