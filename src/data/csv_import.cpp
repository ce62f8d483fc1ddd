#include "data/csv_import.hpp"

#include "data/csv_import_entity.hpp"

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "models/action.hpp"
#include "models/company.hpp"
#include "models/person.hpp"
#include "models/project.hpp"

namespace lumevrin::data {
namespace {

// The file's cells in the order of the record's fields, and the insert that stores them: the id
// as ?1, a parameter per cell, then the import time twice. A list kept in a column starts empty.
template <class Record, class Input>
struct ImportedRows {
  std::vector<ImportedCell> cells;
  std::string insert_sql;
};

template <class Record, class Input>
ImportedRows<Record, Input> imported_rows(std::string_view table,
                                          std::span<const models::RecordField<Record, Input>> fields) {
  ImportedRows<Record, Input> rows;
  std::string names = "id";
  std::string values = "?1";
  for (const auto& field : fields) {
    if (!field.csv_import) continue;
    rows.cells.push_back({field.csv_import->position, field.csv_import->rule});
    names += ", " + std::string(field.column);
    values += ",?" + std::to_string(rows.cells.size() + 1);
  }
  for (const auto& field : fields) {
    if (field.csv_import || field.column.empty() || field.filled != models::Filled::from_input) continue;
    if (std::holds_alternative<std::vector<std::string> Record::*>(field.member)) {
      names += ", " + std::string(field.column);
      values += ",'[]'";
    }
  }
  const std::size_t times = rows.cells.size() + 2;
  names += ", created_at, updated_at";
  values += ",?" + std::to_string(times) + ",?" + std::to_string(times + 1);
  rows.insert_sql = "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + values + ")";
  return rows;
}

// A record is a duplicate of a stored one whose compared values equal its own, names compared
// as SQLite's LOWER folds them (ASCII letters only). The parameters are indexes into the cells,
// in the order of the record's fields; the cells and the insert are the record's (see
// imported_rows).

constexpr Comparison kFoldedNames[] = {Comparison::folded, Comparison::folded};

// Persons by first and last name. Where several carry the names, the first by full name, then
// id, is found: the order of the persons' search index, which a look-up of one name walks.
constexpr NamedRecords kPersonsByName{
    .read_sql = "SELECT id, LOWER(first_name), LOWER(last_name) FROM persons ORDER BY first_name || ' ' || last_name, id",
    .values = kFoldedNames,
};

constexpr std::size_t kCompanyDuplicate[] = {0};  // name
constexpr ImportedEntity kCompanies{
    .missing_required = ": missing name",
    .stored = kCompaniesByName,
    .duplicate_parameters = kCompanyDuplicate,
    .links = std::nullopt,
};

constexpr std::size_t kPersonDuplicate[] = {0, 1};  // first and last name
constexpr ImportedEntity kPersons{
    .missing_required = ": missing last name",
    .stored = kPersonsByName,
    .duplicate_parameters = kPersonDuplicate,
    .links = std::nullopt,
};

// The scheduled date as it will be stored, so an undated action is a duplicate on its import day.
constexpr Comparison kFoldedTitleExactDate[] = {Comparison::folded, Comparison::exact};
constexpr std::size_t kActionDuplicate[] = {0, 2};  // title, scheduled date
constexpr ImportedEntity kActions{
    .missing_required = ": missing title",
    .stored = {.read_sql = "SELECT id, LOWER(title), scheduled_date FROM actions", .values = kFoldedTitleExactDate},
    .duplicate_parameters = kActionDuplicate,
    .links =
        LinkedNames{
            .position = 4,
            .match = NameMatch::first_and_last,
            .targets = kPersonsByName,
            .link_sql = "INSERT OR IGNORE INTO action_to_persons (action_id, person_id) VALUES (?1,?2)",
        },
};

constexpr std::size_t kProjectDuplicate[] = {0};  // name
constexpr ImportedEntity kProjects{
    .missing_required = ": missing name",
    .stored = {.read_sql = "SELECT id, LOWER(name) FROM projects", .values = kFoldedName},
    .duplicate_parameters = kProjectDuplicate,
    .links =
        LinkedNames{
            .position = 3,
            .match = NameMatch::whole_name,
            .targets = kCompaniesByName,
            .link_sql = "INSERT OR IGNORE INTO project_companies (project_id, company_id) VALUES (?1,?2)",
        },
};

// One kind's import: its cells and insert derived once from its fields.
template <class Record, class Input>
Result<ImportResult> import_kind(AppState& state, const std::string& csv_path, std::string_view table,
                                 std::span<const models::RecordField<Record, Input>> fields, ImportedEntity entity) {
  static const auto rows = imported_rows(table, fields);
  entity.cells = rows.cells;
  entity.insert_sql = rows.insert_sql;
  return import_csv(state, csv_path, entity);
}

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
  return import_kind<models::Company, models::CompanyInput>(state, csv_path, "companies", models::kCompanyFields,
                                                           kCompanies);
}

Result<ImportResult> import_persons_csv(AppState& state, const std::string& csv_path) {
  return import_kind<models::Person, models::PersonInput>(state, csv_path, "persons", models::kPersonFields, kPersons);
}

Result<ImportResult> import_actions_csv(AppState& state, const std::string& csv_path) {
  return import_kind<models::Action, models::ActionInput>(state, csv_path, "actions", models::kActionFields, kActions);
}

Result<ImportResult> import_projects_csv(AppState& state, const std::string& csv_path) {
  return import_kind<models::Project, models::ProjectInput>(state, csv_path, "projects", models::kProjectFields,
                                                           kProjects);
}

}  // namespace lumevrin::data
