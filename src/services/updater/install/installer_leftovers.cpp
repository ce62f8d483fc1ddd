#include "services/updater/install/installer_leftovers.hpp"
#include "services/updater/install/user_folder.hpp"

#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/regular_file.hpp"

namespace lumevrin::updater {
namespace {

constexpr std::size_t kFolderNameLength = kInstallerFolderPrefix.size() + kInstallerFolderSuffixLength;

// A folder listing read through a descriptor of its own, closed with it.
class FolderListing {
 public:
  explicit FolderListing(int folder) : listing_(folder >= 0 ? ::fdopendir(::dup(folder)) : nullptr) {}
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;
  ~FolderListing() {
    if (listing_) ::closedir(listing_);
  }
  // The next name other than "." and "..", or null at the end.
  const char* next() {
    while (listing_) {
      const dirent* entry = ::readdir(listing_);
      if (!entry) return nullptr;
      const std::string_view name(entry->d_name);
      if (name != "." && name != "..") return entry->d_name;
    }
    return nullptr;
  }

 private:
  DIR* listing_;
};

bool is_owned_folder(const struct stat& status) { return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid(); }

bool is_private_folder(int folder) { return private_folder_fault(folder) == FolderFault::None; }

bool is_owned_entry(int parent, const char* name) {
  struct stat status {};
  return ::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && is_owned_folder(status);
}

bool is_leftover_name(std::string_view name) {
  return name.size() == kFolderNameLength && name.starts_with(kInstallerFolderPrefix);
}

void remove_leftover(int cache, const char* name) {
  files::FileDescriptor folder(open_folder_no_link(cache, name));
  if (folder.get() < 0) return;
  FolderListing listing(folder.get());
  // Files only: a folder inside is not what an earlier install left, and keeps the leftover.
  while (const char* entry = listing.next()) (void)::unlinkat(folder.get(), entry, 0);
  (void)::unlinkat(cache, name, AT_REMOVEDIR);
}

}  // namespace

void remove_installer_leftovers(const std::filesystem::path& cache_dir) {
  files::FileDescriptor cache(open_folder_no_link(AT_FDCWD, cache_dir.c_str()));
  // Nobody else can then add, swap or link anything in it while it is cleared.
  if (cache.get() < 0 || !is_private_folder(cache.get())) return;
  FolderListing listing(cache.get());
  while (const char* name = listing.next()) {
    if (is_leftover_name(name) && is_owned_entry(cache.get(), name)) remove_leftover(cache.get(), name);
  }
}

}  // namespace lumevrin::updater
