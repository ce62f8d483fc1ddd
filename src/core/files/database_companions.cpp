/*
 * Remembers the device and inode of a database's log and shared-memory files, and later unlinks a
 * name only if it still leads to the same file.
 */
#include "core/files/database_companions.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "core/files/database_files.hpp"

namespace lumevrin::files {
namespace {

std::optional<FileIdentity> identity_at(const std::filesystem::path& path) {
  struct stat status {};
  // lstat does not follow links, so a symbolic link at the name counts as no file.
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return identity_of(status);
}

}  // namespace

DatabaseCompanions DatabaseCompanions::note(const std::filesystem::path& db_path) {
  DatabaseCompanions noted;
  const auto files = database_files(db_path);
  for (const auto& companion : {files[1], files[2]}) {  // the -wal and the -shm
    if (auto identity = identity_at(companion)) noted.files_.emplace_back(companion, *identity);
  }
  return noted;
}

void DatabaseCompanions::remove() const {
  for (const auto& [path, identity] : files_) {
    // A missing file gives no identity, which never equals a noted one.
    if (identity_at(path) == identity) (void)::unlink(path.c_str());
  }
}

}  // namespace lumevrin::files
