/*
 * Exports the whole database as one JSON document. The records are loaded into a dump under the
 * database lock, the target is checked and its folder made, and only then is the dump serialized
 * and written through a replacing file.
 */
#include "data/json_export.hpp"

#include <filesystem>

#include "store/actions.hpp"
#include "store/companies.hpp"
#include "store/persons.hpp"
#include "store/projects.hpp"
#include "core/files/replacing_file.hpp"
#include "data/export_target.hpp"

namespace lumevrin::data {

// Each list is moved into the dump as soon as it loads; on a failure the partly filled dump is
// dropped and only the error is returned.
Result<models::FullDump> gather_full_dump(sqlite::Connection& db) {
  models::FullDump dump;
  auto persons = store::load_all_persons(db);
  if (!persons) return std::unexpected(persons.error());
  dump.persons = std::move(*persons);
  auto companies = store::load_all_companies(db);
  if (!companies) return std::unexpected(companies.error());
  dump.companies = std::move(*companies);
  auto actions = store::load_all_actions(db);
  if (!actions) return std::unexpected(actions.error());
  dump.actions = std::move(*actions);
  auto projects = store::load_all_projects(db);
  if (!projects) return std::unexpected(projects.error());
  dump.projects = std::move(*projects);
  dump.version = 1;
  return dump;
}

Result<std::string> export_json(AppState& state, const std::string& path) {
  // `db` stays in scope until the function returns, so the lock covers the file writing as well as
  // the reads.
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  auto dump = gather_full_dump(**db);
  if (!dump) return std::unexpected(dump.error());
  const std::filesystem::path target(path);
  auto protect = prepare_export_target(state, target);
  if (!protect) return std::unexpected(protect.error());

  // The whole document exists before the file is opened, and the file replaces the target only
  // once it is written and synced: a failure anywhere leaves an existing file as it was.
  const std::string document = models::full_dump_to_json(*dump);
  // The file is given a pointer to `protect`, which is declared earlier and therefore outlives it;
  // keep that order.
  auto file = files::ReplacingFile::create(target, &*protect);
  if (!file) return std::unexpected(file.error());
  if (auto written = file->write(document); !written) return std::unexpected(written.error());
  if (auto committed = file->commit(); !committed) return std::unexpected(committed.error());
  return path;
}

}  // namespace lumevrin::data
