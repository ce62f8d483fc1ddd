/*
 * Pairs a freshly created, uniquely named file with the list that deletes it, so a create() that
 * fails after making the file leaves none behind.
 */
#include "core/files/temporary_database_file.hpp"

#include <utility>

#include "core/files/database_files.hpp"
#include "core/files/replacing_file.hpp"

namespace lumevrin::files {

TemporaryDatabaseFile::TemporaryDatabaseFile(FileDescriptor file, std::filesystem::path path)
    : file_(std::move(file)), path_(std::move(path)) {
  removal_.add_database_files(path_);
}

Result<TemporaryDatabaseFile> TemporaryDatabaseFile::create(const std::filesystem::path& folder,
                                                            std::string_view prefix, std::string_view suffix) {
  auto made = create_unique_file(folder, prefix, suffix);
  if (!made) return std::unexpected(made.error());
  // Takes ownership before the hold is tried: if that fails, dropping `temporary` unlinks the
  // file.
  TemporaryDatabaseFile temporary(std::move(made->first), std::move(made->second));
  if (auto held = hold_as_in_use(temporary.file_); !held) return std::unexpected(held.error());
  return temporary;
}

}  // namespace lumevrin::files
