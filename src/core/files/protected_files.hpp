#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lumevrin::files {

// A file or folder as the system knows it, whatever name reaches it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

inline FileIdentity identity_of(const struct stat& status) { return {status.st_dev, status.st_ino}; }

// The program's own files, which no file the user names may replace. Checked against an open
// folder and a name in it, so the answer holds for the folder a write really goes to, however
// its path is later changed by links.
class ProtectedFiles {
 public:
  // `refusal` is the error text of a write that would reach one of them.
  explicit ProtectedFiles(std::string refusal) : refusal_(std::move(refusal)) {}

  // The file at `path` by every name: the file itself (hard and symbolic links to it), and its
  // name in its folder, which protects it while it does not exist yet.
  void add_file(const std::filesystem::path& path);
  // Every entry of the folder at `path`, at any depth.
  void add_folder(const std::filesystem::path& path);

  // Whether writing the entry `name` of the folder open as `folder` would reach one of them.
  bool covers(int folder, const std::string& name) const;
  const std::string& refusal() const { return refusal_; }

 private:
  struct Entry {
    FileIdentity folder;
    std::string name;
  };

  std::string refusal_;
  std::vector<FileIdentity> files_;
  std::vector<Entry> entries_;
  std::vector<FileIdentity> folders_;
};

}  // namespace lumevrin::files
