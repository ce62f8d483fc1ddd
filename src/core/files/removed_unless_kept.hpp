#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "core/app_error.hpp"

namespace lumevrin::files {

// What one operation made, removed when it is dropped unless the operation kept it, so a failure
// part-way leaves nothing of it behind. Only what the operation made itself may be added: a
// name added before its file exists could remove someone else's file made meanwhile. Removed
// last made first, so a folder goes after what it holds; a folder that holds anything else
// stays.
class RemovedUnlessKept {
 public:
  RemovedUnlessKept() = default;
  explicit RemovedUnlessKept(std::filesystem::path file) { add_file(std::move(file)); }
  RemovedUnlessKept(RemovedUnlessKept&& other) noexcept : made_(std::exchange(other.made_, {})) {}
  RemovedUnlessKept(const RemovedUnlessKept&) = delete;
  RemovedUnlessKept& operator=(const RemovedUnlessKept&) = delete;
  RemovedUnlessKept& operator=(RemovedUnlessKept&&) = delete;
  ~RemovedUnlessKept();

  void add_file(std::filesystem::path file) { made_.push_back({std::move(file), false}); }
  // A database file the operation made, with the companions SQLite makes beside it. These are
  // added before they exist, which the rule above allows here: a companion belongs to the file
  // it sits beside, which the operation made, so it can hold no one else's data, and one left
  // behind would be read as part of the next database made under that name.
  void add_database_files(const std::filesystem::path& db_path);
  void add_folder(std::filesystem::path folder) { made_.push_back({std::move(folder), true}); }
  void keep() { made_.clear(); }

 private:
  struct Made {
    std::filesystem::path path;
    bool folder;
  };
  std::vector<Made> made_;
};

// Makes the folders of `folder` that are missing, outermost first, each added to `made`; the
// ones that were there are not. Errors are Io with the system's text.
Status create_folders(const std::filesystem::path& folder, RemovedUnlessKept& made);

}  // namespace lumevrin::files
