/*
 * Both functions work on descriptors, so the ownership and mode checks describe the folder
 * actually opened, even if its name later points elsewhere.
 */
#include "services/updater/install/user_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumevrin::updater {

int open_folder_no_link(int parent, const char* name) {
  return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

FolderFault private_folder_fault(int folder) {
  struct stat status {};
  if (::fstat(folder, &status) != 0) return FolderFault::Unreadable;
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) return FolderFault::OtherUsers;
  // Read access for others passes: 0755 gives None, 0775 gives WritableByOthers.
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return FolderFault::WritableByOthers;
  return FolderFault::None;
}

}  // namespace lumevrin::updater
