/*
 * Describes projects as data for the shared record code, which does the reading and writing; both
 * functions only pass that one constant on.
 */
#include "store/projects.hpp"

#include "store/record_store.hpp"

namespace lumevrin::store {
namespace {

using models::Project;
using models::ProjectInput;

// The owner is ?1 here, while the companies' kind binds its owner to ?2 of the same INSERT. A save
// first deletes the project's own pairs: saving p1 with only c2 removes a stored (p1, c1) but
// leaves (p2, c1) alone.
constexpr RecordKind<Project, ProjectInput> kProjects{
    .table = "projects",
    .fields = models::kProjectFields,
    .order_by = "name COLLATE NOCASE",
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
    .not_found_after_update = "project not found after update",
};

}  // namespace

Result<std::vector<Project>> load_all_projects(sqlite::Connection& connection) {
  return load_all(connection, kProjects);
}

const RecordKind<models::Project, models::ProjectInput>& project_kind() { return kProjects; }

}  // namespace lumevrin::store
