#include "store/projects.hpp"

#include "store/record_store.hpp"
#include "store/row_json.hpp"
#include "store/row_reader.hpp"

namespace lumevrin::store {
namespace {

using models::Project;
using models::ProjectInput;

// Columns by name, in the table's own order.
#define PROJECT_COLUMNS "id, name, description, status, created_at, updated_at"

Result<Project> project_from_row(const sqlite::Statement& row) {
  Project project;
  RowReader read(row);
  read(project.id)(project.name)(project.description)(project.status)(project.created_at)(project.updated_at);
  if (auto complete = read.finish(); !complete) return std::unexpected(complete.error());
  return project;
}

// The JSON form of the same row, for lists (see RowJson).
Status project_to_json(const sqlite::Statement& row, const RowLinks& companies, models::JsonWriter& out) {
  RowJson write(row, out);
  write.text("id", 0).text("name", 1).optional_text("description", 2).text("status", 3);
  write.json_list("companyIds", companies.json()).text("createdAt", 4).text("updatedAt", 5);
  return write.finish();
}

Status insert_project(sqlite::Connection& connection, const std::string& id, const ProjectInput& input,
                      const std::string& now) {
  return run_statement(connection,
                       "INSERT INTO projects (id, name, description, status, created_at, updated_at) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                       id, input.name, input.description, input.status, now, now);
}

Status update_project(sqlite::Connection& connection, const std::string& id, const ProjectInput& input,
                      const std::string& now) {
  return run_statement(connection,
                       "UPDATE projects SET name = ?1, description = ?2, status = ?3, updated_at = ?4 WHERE id = ?5",
                       input.name, input.description, input.status, now, id);
}

constexpr RecordKind<Project, ProjectInput> kProjects{
    .select_all = "SELECT " PROJECT_COLUMNS " FROM projects ORDER BY name COLLATE NOCASE",
    .select_by_id = "SELECT " PROJECT_COLUMNS " FROM projects WHERE id = ?1",
    .delete_by_id = "DELETE FROM projects WHERE id = ?1",
    // Companies write the same table from their side; the last save of either decides a pair.
    .links =
        {
            .select_for_owner = "SELECT company_id FROM project_companies WHERE project_id = ?1",
            .select_all_pairs = "SELECT project_id, company_id FROM project_companies ORDER BY project_id, company_id",
            .delete_for_owner = "DELETE FROM project_companies WHERE project_id = ?1",
            .insert_pair = "INSERT OR IGNORE INTO project_companies (project_id, company_id) VALUES (?1, ?2)",
            .owner_parameter = 1,
        },
    .record_links = &Project::company_ids,
    .input_links = &ProjectInput::company_ids,
    .from_row = project_from_row,
    .write_row = project_to_json,
    .insert = insert_project,
    .update = update_project,
    .not_found_after_update = "project not found after update",
};

#undef PROJECT_COLUMNS

}  // namespace

Result<std::vector<Project>> load_all_projects(sqlite::Connection& connection) {
  return load_all(connection, kProjects);
}

Result<std::optional<Project>> find_project(sqlite::Connection& connection, const std::string& id) {
  return find(connection, kProjects, id);
}

const RecordKind<models::Project, models::ProjectInput>& project_kind() { return kProjects; }

}  // namespace lumevrin::store
