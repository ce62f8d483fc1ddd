#include "core/files/database_companions.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace lumevrin::files {
namespace {

std::optional<FileIdentity> identity_at(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace

DatabaseCompanions DatabaseCompanions::note(const std::filesystem::path& db_path) {
  DatabaseCompanions noted;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path companion = db_path.native() + suffix;
    if (auto identity = identity_at(companion)) noted.files_.emplace_back(std::move(companion), *identity);
  }
  return noted;
}

void DatabaseCompanions::remove() const {
  for (const auto& [path, identity] : files_) {
    if (identity_at(path) == identity) (void)::unlink(path.c_str());
  }
}

}  // namespace lumevrin::files
