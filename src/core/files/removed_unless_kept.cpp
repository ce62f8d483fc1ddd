#include "core/files/removed_unless_kept.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/database_files.hpp"

namespace lumevrin::files {

RemovedUnlessKept::~RemovedUnlessKept() {
  for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
    // rmdir, never a recursive removal: whatever else was put in the folder stays, and so does it.
    if (made->folder) {
      (void)::rmdir(made->path.c_str());
    } else {
      (void)::unlink(made->path.c_str());
    }
  }
}

void RemovedUnlessKept::add_database_files(const std::filesystem::path& db_path) {
  for (auto& file : database_files(db_path)) add_file(std::move(file));
}

Status create_folders(const std::filesystem::path& folder, RemovedUnlessKept& made) {
  std::vector<std::filesystem::path> missing;
  for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
    struct stat status {};
    if (::stat(at.c_str(), &status) == 0) {
      if (!S_ISDIR(status.st_mode)) return std::unexpected(AppError::io_errno(ENOTDIR));
      break;
    }
    if (errno != ENOENT) return std::unexpected(AppError::io_errno(errno));
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
    if (::mkdir(at->c_str(), 0777) == 0) {
      made.add_folder(*at);
      continue;
    }
    const int error = errno;
    struct stat status {};
    // Made meanwhile by someone else: it is there, and not ours to remove.
    if (error == EEXIST && ::stat(at->c_str(), &status) == 0 && S_ISDIR(status.st_mode)) continue;
    return std::unexpected(AppError::io_errno(error));
  }
  return {};
}

}  // namespace lumevrin::files
