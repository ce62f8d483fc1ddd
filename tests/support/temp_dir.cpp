/*
 * Makes a uniquely named folder for a test and deletes it on destruction, ignoring cleanup errors.
 */
#include "support/temp_dir.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace lumevrin::testing {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& parent) {
  std::string pattern = (parent / "lumevrin-test-XXXXXX").string();
  // mkdtemp writes the final name over the six X's, so it needs a writable buffer.
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("mkdtemp failed in " + parent.string() + ": " + std::strerror(errno));
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Without owner rights on the folder, remove_all could not empty it.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace lumevrin::testing
