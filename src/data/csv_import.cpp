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

// The duplicate tests compare with SQLite's LOWER, which folds ASCII letters only. Their
// parameters are indexes into the cells, in the order of the record's fields.

const ImportedEntity& companies() {
  static const auto rows = imported_rows<models::Company, models::CompanyInput>("companies", models::kCompanyFields);
  static constexpr std::size_t duplicate[] = {0};  // name
  static const ImportedEntity entity{
      .cells = rows.cells,
      .missing_required = ": missing name",
      .duplicate_sql = "SELECT 1 FROM companies WHERE LOWER(name) = LOWER(?1) LIMIT 1",
      .duplicate_parameters = duplicate,
      .insert_sql = rows.insert_sql,
      .links = std::nullopt,
  };
  return entity;
}

const ImportedEntity& persons() {
  static const auto rows = imported_rows<models::Person, models::PersonInput>("persons", models::kPersonFields);
  static constexpr std::size_t duplicate[] = {0, 1};  // first and last name
  static const ImportedEntity entity{
      .cells = rows.cells,
      .missing_required = ": missing last name",
      .duplicate_sql =
          "SELECT 1 FROM persons WHERE LOWER(first_name)=LOWER(?1) AND LOWER(last_name)=LOWER(?2) LIMIT 1",
      .duplicate_parameters = duplicate,
      .insert_sql = rows.insert_sql,
      .links = std::nullopt,
  };
  return entity;
}

const ImportedEntity& actions() {
  static const auto rows = imported_rows<models::Action, models::ActionInput>("actions", models::kActionFields);
  // The scheduled date as it will be stored, so an undated action is a duplicate on its import day.
  static constexpr std::size_t duplicate[] = {0, 2};  // title, scheduled date
  static const ImportedEntity entity{
      .cells = rows.cells,
      .missing_required = ": missing title",
      .duplicate_sql = "SELECT 1 FROM actions WHERE LOWER(title)=LOWER(?1) AND scheduled_date=?2 LIMIT 1",
      .duplicate_parameters = duplicate,
      .insert_sql = rows.insert_sql,
      .links =
          LinkedNames{
              .position = 4,
              .match = NameMatch::first_and_last,
              .lookup_sql =
                  "SELECT id FROM persons WHERE LOWER(first_name)=LOWER(?1) AND LOWER(last_name)=LOWER(?2) LIMIT 1",
              .link_sql = "INSERT OR IGNORE INTO action_to_persons (action_id, person_id) VALUES (?1,?2)",
          },
  };
  return entity;
}

const ImportedEntity& projects() {
  static const auto rows = imported_rows<models::Project, models::ProjectInput>("projects", models::kProjectFields);
  static constexpr std::size_t duplicate[] = {0};  // name
  static const ImportedEntity entity{
      .cells = rows.cells,
      .missing_required = ": missing name",
      .duplicate_sql = "SELECT 1 FROM projects WHERE LOWER(name) = LOWER(?1) LIMIT 1",
      .duplicate_parameters = duplicate,
      .insert_sql = rows.insert_sql,
      .links =
          LinkedNames{
              .position = 3,
              .match = NameMatch::whole_name,
              .lookup_sql = "SELECT id FROM companies WHERE LOWER(name) = LOWER(?1) LIMIT 1",
              .link_sql = "INSERT OR IGNORE INTO project_companies (project_id, company_id) VALUES (?1,?2)",
          },
  };
  return entity;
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
  return import_csv(state, csv_path, companies());
}

Result<ImportResult> import_persons_csv(AppState& state, const std::string& csv_path) {
  return import_csv(state, csv_path, persons());
}

Result<ImportResult> import_actions_csv(AppState& state, const std::string& csv_path) {
  return import_csv(state, csv_path, actions());
}

Result<ImportResult> import_projects_csv(AppState& state, const std::string& csv_path) {
  return import_csv(state, csv_path, projects());
}

}  // namespace lumevrin::data
