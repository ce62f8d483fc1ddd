/*
 * Carries a file from temporary to final name by a rename within one folder: create, then the
 * caller fills it, then name_as.
 */
#include "data/partial_backup.hpp"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include <utility>

#include "core/files/database_files.hpp"

namespace lumevrin::data {
namespace {

// Creation and the leftover sweep share these two texts; changing either strands partial files
// already on disk under the old pattern.
constexpr const char* kPartialPrefix = ".lumevrin-backup";
constexpr const char* kPartialSuffix = ".partial";

}  // namespace

Result<PartialBackup> PartialBackup::create(const std::filesystem::path& folder) {
  auto made = files::TemporaryDatabaseFile::create(folder, kPartialPrefix, kPartialSuffix);
  if (!made) return std::unexpected(made.error());
  return PartialBackup(std::move(*made));
}

Status PartialBackup::name_as(const std::filesystem::path& target, Naming naming) {
  // Must precede the rename, or a power cut could leave the final name on incomplete content.
  if (::fsync(file().get()) != 0) return std::unexpected(AppError::io_errno(errno));
  if (naming == Naming::replacing) {
    if (::rename(path().c_str(), target.c_str()) != 0) return std::unexpected(AppError::io_errno(errno));
  } else if (auto refused = files::rename_without_replacing(path(), target)) {
    return std::unexpected(AppError::io(refused));
  }
  // Reached only after a successful rename; every earlier return leaves the partial file to be
  // removed on drop.
  file_.keep();
  return files::sync_folder(target.parent_path());
}

void remove_partial_backups(const std::filesystem::path& folder) {
  files::remove_leftover_database_files(folder, kPartialPrefix, kPartialSuffix);
}

}  // namespace lumevrin::data
