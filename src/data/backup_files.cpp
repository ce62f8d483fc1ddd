/*
 * Lists the backups of a folder and deletes single ones with their log files. Both paths go
 * through the same lstat test, which judges the directory entry itself, so a symbolic link is not
 * taken for the file it names.
 */
#include "data/backup_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <span>

#include "core/files/database_files.hpp"
#include "data/backup_names.hpp"

namespace lumevrin::data {
namespace {

// Leaves the entry's details in `metadata`, from which the listing takes size and time without a
// second call.
bool is_regular_file(const std::filesystem::path& path, struct stat& metadata) {
  return ::lstat(path.c_str(), &metadata) == 0 && S_ISREG(metadata.st_mode);
}

bool deletable(const std::filesystem::path& path, const std::filesystem::path& db_path) {
  struct stat metadata {};
  return is_regular_file(path, metadata) && !files::names_database_file(db_path, path);
}

}  // namespace

Result<std::vector<BackupFile>> backup_files_in(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator listing(folder, error);
  if (error) return std::unexpected(AppError::io(error));
  std::vector<BackupFile> backups;
  for (; listing != std::filesystem::directory_iterator(); listing.increment(error)) {
    const auto& path = listing->path();
    struct stat metadata {};
    // The name is tested first, so other entries cost no lstat, and `metadata` is filled by the
    // time it is read below.
    if (!is_backup_file_name(path.filename().native()) || !is_regular_file(path, metadata)) continue;
    backups.push_back({path, static_cast<std::uint64_t>(metadata.st_size), metadata.st_mtime});
  }
  return backups;
}

void delete_backup(const std::filesystem::path& backup, const std::filesystem::path& db_path) {
  // The code below relies on the order: the backup itself first, then its logs.
  const auto backup_files = files::database_files(backup);
  if (!deletable(backup_files.front(), db_path) || ::unlink(backup.c_str()) != 0) return;
  for (const auto& log : std::span(backup_files).subspan(1)) {
    if (deletable(log, db_path)) (void)::unlink(log.c_str());
  }
}

}  // namespace lumevrin::data
