#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/app_error.hpp"
#include "core/files/protected_files.hpp"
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
  // Errors are Io, and Other with the refusal of `protect` when the target is one of its files,
  // checked here and again right before the rename.
  static Result<ReplacingFile> create(const std::filesystem::path& target, const ProtectedFiles* protect = nullptr);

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
  ReplacingFile(FileDescriptor folder, FileDescriptor file, std::string temporary, std::filesystem::path target,
                std::optional<ProtectedFiles> protect)
      : folder_(std::move(folder)),
        file_(std::move(file)),
        temporary_(std::move(temporary)),
        target_(std::move(target)),
        protect_(std::move(protect)) {}

  FileDescriptor folder_;  // the target's folder, where the temporary file lives
  FileDescriptor file_;
  std::string temporary_;  // its name in the folder; empty once committed
  std::filesystem::path target_;
  std::optional<ProtectedFiles> protect_;
};

// A new, empty file in `folder` named `prefix`, a dot and eight random lowercase hexadecimal
// digits (the form remove_leftover_database_files knows), and `suffix`, created here and
// nowhere else (never an existing file), so two writers never share one. Errors are Io.
Result<std::pair<FileDescriptor, std::filesystem::path>> create_unique_file(const std::filesystem::path& folder,
                                                                            std::string_view prefix,
                                                                            std::string_view suffix);

// The file a write to `target` would change: `target` itself, or the file its links name.
// Errors as ReplacingFile::create.
Result<std::filesystem::path> resolve_write_target(const std::filesystem::path& target);

}  // namespace lumevrin::files
