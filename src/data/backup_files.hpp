#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <vector>

#include "core/app_error.hpp"

namespace lumevrin::data {

// A backup as its folder holds it.
struct BackupFile {
  std::filesystem::path path;
  std::uint64_t size_bytes = 0;
  std::time_t modified = 0;
};

// The backups of `folder`, in listing order: the regular files whose names pass the backup name
// test. A folder or a link under such a name is none: retention would delete what a link names
// through it, and a restore would read a file kept elsewhere. Entries that cannot be read are
// skipped; a folder that cannot be listed is Io.
Result<std::vector<BackupFile>> backup_files_in(const std::filesystem::path& folder);

// Deletes a backup, then, once it is gone, the -wal, -shm and -journal files a tool that opened
// it left beside it: they belong to no other file, and while the backup stays they stay with
// it, as they may hold its last commits. Only regular files are deleted, and none of the
// database at `db_path`. A failure leaves what it could not delete.
void delete_backup(const std::filesystem::path& backup, const std::filesystem::path& db_path);

}  // namespace lumevrin::data
