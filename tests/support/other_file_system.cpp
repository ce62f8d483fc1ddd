/*
 * Looks for a second file system at /dev/shm and makes a temporary folder there. The checks run in
 * order: it exists, is a folder, can be written, and lies on another device than the system's
 * temporary folder. The first that fails becomes the reason in the answer.
 */
#include "support/other_file_system.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace lumevrin::testing {

std::expected<std::unique_ptr<TempDir>, std::string> folder_on_another_file_system() {
  static constexpr const char* kMemory = "/dev/shm";
  const auto unusable = [](const std::string& why) {
    return std::unexpected(std::string("no other file system to test with: ") + kMemory + " " + why);
  };
  struct stat memory {}, temporary {};
  if (::stat(kMemory, &memory) != 0) return unusable(std::string("is missing (") + std::strerror(errno) + ")");
  if (!S_ISDIR(memory.st_mode)) return unusable("is not a folder");
  // access() answers EROFS for a read-only mount, even to root.
  if (::access(kMemory, W_OK | X_OK) != 0) {
    return unusable(std::string("is not writable (") + std::strerror(errno) + ")");
  }
  const auto temporary_folder = std::filesystem::temp_directory_path();
  if (::stat(temporary_folder.c_str(), &temporary) != 0) {
    return unusable("cannot be compared with " + temporary_folder.string() + " (" + std::strerror(errno) + ")");
  }
  // Equal device numbers mean one file system, where a rename would not meet EXDEV.
  if (memory.st_dev == temporary.st_dev) return unusable("is on the same file system as " + temporary_folder.string());
  try {
    return std::make_unique<TempDir>(kMemory);
  } catch (const std::runtime_error& error) {
    // TempDir reports failure by throwing; here that becomes a reason like the others.
    return unusable(std::string("has no room for a folder (") + error.what() + ")");
  }
}

}  // namespace lumevrin::testing
