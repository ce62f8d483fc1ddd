/*
 * Records protected files and folders by device and inode, plus folder-and-name pairs for files
 * that may not exist yet. covers compares a planned write with all three lists, starting from an
 * open folder.
 */
#include "core/files/protected_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/files/regular_file.hpp"

namespace lumevrin::files {
namespace {

template <class List, class Value>
bool holds(const List& list, const Value& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void ProtectedFiles::add_file(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) files_.push_back(identity_of(status));
  // Its name in its folder, as given and with the links on the way resolved.
  std::error_code error;
  const auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  for (const auto& name : {path, error ? path : resolved}) {
    // A bare file name has an empty parent path, which stands for the current folder. A parent
    // that does not exist adds no entry.
    if (::stat(name.parent_path().empty() ? "." : name.parent_path().c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      entries_.push_back({identity_of(status), name.filename().string()});
    }
  }
}

void ProtectedFiles::add_folder(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) folders_.push_back(identity_of(status));
}

bool ProtectedFiles::covers(int folder, const std::string& name) const {
  struct stat status {};
  // Flags of 0 follow links, so a link to a protected file is caught under another name.
  if (::fstatat(folder, name.c_str(), &status, 0) == 0 && holds(files_, identity_of(status))) return true;
  if (::fstat(folder, &status) != 0) return true;  // nothing known about the folder: refuse
  FileIdentity here = identity_of(status);
  for (const auto& entry : entries_) {
    if (entry.folder == here && entry.name == name) return true;
  }
  // The folder and each folder above it, up to the root (its own parent).
  FileDescriptor current(::dup(folder));
  // Climbs through ".." from the open descriptor and not by path text. For a write in /a/b/c with
  // /a protected, it tests c, then b, and matches at a.
  while (current.get() >= 0) {
    if (holds(folders_, here)) return true;
    FileDescriptor parent(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    // A parent that cannot be examined might be protected, so the write is refused.
    if (parent.get() < 0 || ::fstat(parent.get(), &status) != 0) return true;
    const FileIdentity above = identity_of(status);
    if (above == here) return false;
    here = above;
    current = std::move(parent);
  }
  // Reached only when dup gave no descriptor; refused for the same reason.
  return true;
}

}  // namespace lumevrin::files
