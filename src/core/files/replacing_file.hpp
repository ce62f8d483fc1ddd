#pragma once

#include <filesystem>
#include <string_view>

#include "core/app_error.hpp"
#include "core/files/regular_file.hpp"

namespace lumevrin::files {

// A file written in full under a temporary name in its target's folder and put in place only
// once it is whole and on disk, so a failed or interrupted write never leaves a truncated file
// where a good one was. Dropped without commit(), the temporary file is removed and the target
// stays as it was.
class ReplacingFile {
 public:
  // A symbolic link at `target` is followed: the file it names is replaced, the link stays.
  // An existing target that is not a regular file (a folder, a pipe, a device) is refused.
  // Errors are Io.
  static Result<ReplacingFile> create(const std::filesystem::path& target);

  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ReplacingFile& operator=(ReplacingFile&&) = delete;
  ~ReplacingFile();

  // The file that commit() replaces, links followed.
  const std::filesystem::path& target() const { return target_; }
  Status write(std::string_view bytes);
  // Syncs the content, renames it over the target and syncs the folder.
  Status commit();

 private:
  ReplacingFile(FileDescriptor file, std::filesystem::path temporary, std::filesystem::path target)
      : file_(std::move(file)), temporary_(std::move(temporary)), target_(std::move(target)) {}

  FileDescriptor file_;
  std::filesystem::path temporary_;  // empty once committed
  std::filesystem::path target_;
};

// The file a write to `target` would change: `target` itself, or the file its links name.
// Errors as ReplacingFile::create.
Result<std::filesystem::path> resolve_write_target(const std::filesystem::path& target);

}  // namespace lumevrin::files
