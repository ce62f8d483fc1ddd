#pragma once

#include <filesystem>
#include <string_view>

#include "core/app_error.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/removed_unless_kept.hpp"

namespace lumevrin::files {

// A new database file the program writes under a temporary name of create_unique_file, held as
// in use while this object lives (a program starting on another database of the folder, which
// clears what a crash left under such names, leaves it alone) and removed with the companions
// SQLite makes beside it when dropped, unless kept.
class TemporaryDatabaseFile {
 public:
  // An empty file in `folder` named `prefix`, a random part and `suffix`, open for writing at its
  // start. Errors are Io.
  static Result<TemporaryDatabaseFile> create(const std::filesystem::path& folder, std::string_view prefix,
                                              std::string_view suffix);

  const std::filesystem::path& path() const { return path_; }
  const FileDescriptor& file() const { return file_; }

  // The file has been given another name: nothing is removed any more.
  void keep() { removal_.keep(); }

 private:
  TemporaryDatabaseFile(FileDescriptor file, std::filesystem::path path);

  FileDescriptor file_;
  std::filesystem::path path_;
  // Declared last, so it removes the files while the descriptor still holds them as in use.
  RemovedUnlessKept removal_;
};

}  // namespace lumevrin::files
