#include "data/legacy_backups.hpp"

#include <sys/stat.h>
#include <vector>

#include "core/db_config.hpp"
#include "core/file_io.hpp"
#include "core/files/database_files.hpp"
#include "data/backup_names.hpp"

namespace lumevrin::data {
namespace {

bool metadata_readable(const std::filesystem::path& path) {
  struct stat metadata {};
  return ::stat(path.c_str(), &metadata) == 0;
}

// A user may keep the database itself in the old backups folder; moving it, or its log,
// from under the open connection would lose or corrupt the data.
bool belongs_to_database_in_use(const std::filesystem::path& entry, const std::filesystem::path& db_path) {
  for (const auto& file : files::database_files(db_path)) {
    std::error_code ignored;
    if (std::filesystem::equivalent(entry, file, ignored)) return true;
  }
  return false;
}

void move_file(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::error_code error;
  std::filesystem::rename(source, target, error);
  if (!error) return;
  // Another file system: copy, and drop the original only once the copy is whole.
  std::filesystem::copy_file(source, target, error);
  if (!error) std::filesystem::remove(source, error);
}

}  // namespace

Status migrate_legacy_backups(AppHandle& app, AppState& state) {
  auto data_dir = app.config_dir();
  if (!data_dir) return {};
  const auto legacy = *data_dir / "backups";
  if (!metadata_readable(legacy)) return {};
  auto current = backup_folder(state.db_path);
  if (!current) return std::unexpected(current.error());
  if (same_path(legacy.native(), current->native())) return {};
  if (auto made = create_dir_all(*current); !made) return made;

  std::error_code error;
  std::filesystem::directory_iterator listing(legacy, error);
  if (error) return std::unexpected(AppError::io(error));
  // Listed first, moved after: the folder is not changed while it is being read.
  std::vector<std::filesystem::path> entries;
  for (; listing != std::filesystem::directory_iterator(); listing.increment(error)) entries.push_back(listing->path());

  for (const auto& entry : entries) {
    if (entry.extension() != ".db" || belongs_to_database_in_use(entry, state.db_path)) continue;
    const auto target = *current / entry.filename();
    if (metadata_readable(target)) continue;
    move_file(entry, target);
  }
  return {};
}

}  // namespace lumevrin::data
