#include "data/export_target.hpp"

#include "core/file_io.hpp"
#include "core/files/database_files.hpp"

namespace lumevrin::data {

Status prepare_export_target(AppState& state, const std::filesystem::path& target) {
  if (files::names_database_file(state.db_path, target)) {
    return std::unexpected(AppError::other("export failed: the target is the database in use or one of its files"));
  }
  if (target.has_parent_path()) return create_dir_all(target.parent_path());
  return {};
}

}  // namespace lumevrin::data
