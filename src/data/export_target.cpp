/*
 * Gathers the files an export must not overwrite and readies the target's folder. The set is built
 * anew from the current database path for each export, then handed back so that the writer can
 * test against it too.
 */
#include "data/export_target.hpp"

#include "store/attachment_store.hpp"
#include "core/db_config.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/database_files.hpp"
#include "data/backup_names.hpp"

namespace lumevrin::data {

files::ProtectedFiles program_files(AppState& state) {
  files::ProtectedFiles protect(
      "export failed: the target is one of the program's own files (its database, configuration, backups or "
      "attachments)");
  for (const auto& file : files::database_files(state.db_path)) protect.add_file(file);
  protect.add_file(state.config_dir / kDbConfigFileName);
  if (auto backups = backup_folder(state.db_path)) protect.add_folder(*backups);
  if (auto store = store::attachment_store(state.db_path)) protect.add_folder(*store);
  return protect;
}

Result<files::ProtectedFiles> prepare_export_target(AppState& state, const std::filesystem::path& target) {
  auto protect = program_files(state);
  // Tested before any folder is created, so a target refused here leaves no new directories
  // behind.
  if (files::names_database_file(state.db_path, target)) return std::unexpected(AppError::other(protect.refusal()));
  // A bare file name has no parent, so there is nothing to create.
  if (target.has_parent_path()) {
    if (auto made = files::create_dir_all(target.parent_path()); !made) return std::unexpected(made.error());
  }
  return protect;
}

}  // namespace lumevrin::data
