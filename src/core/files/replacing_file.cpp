#include "core/files/replacing_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <utility>

#include "core/files/write_all.hpp"

namespace lumevrin::files {
namespace {

// A new file `prefix` + random part + `suffix`, relative to the folder open as `folder`.
Result<std::pair<FileDescriptor, std::string>> create_unique_at(int folder, const std::string& prefix,
                                                                std::string_view suffix) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char middle[16];
    std::snprintf(middle, sizeof middle, ".%08x", static_cast<unsigned>(random()));
    std::string name = prefix + middle + std::string(suffix);
    // 0666 less the umask: the mode a plain create of the target would have had.
    FileDescriptor file(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.get() >= 0) return std::pair{std::move(file), std::move(name)};
    if (errno != EEXIST) return std::unexpected(AppError::io_errno(errno));
  }
  return std::unexpected(AppError::io_errno(EEXIST));
}

}  // namespace

Result<std::pair<FileDescriptor, std::filesystem::path>> create_unique_file(const std::filesystem::path& folder,
                                                                            std::string_view prefix,
                                                                            std::string_view suffix) {
  auto made = create_unique_at(AT_FDCWD, (folder / prefix).string(), suffix);
  if (!made) return std::unexpected(made.error());
  return std::pair{std::move(made->first), std::filesystem::path(std::move(made->second))};
}

Result<std::filesystem::path> resolve_write_target(const std::filesystem::path& target) {
  struct stat link {};
  if (::lstat(target.c_str(), &link) != 0) {
    if (errno == ENOENT) return target;
    return std::unexpected(AppError::io_errno(errno));
  }
  std::filesystem::path resolved = target;
  if (S_ISLNK(link.st_mode)) {
    std::error_code error;
    resolved = std::filesystem::canonical(target, error);
    // A link to nowhere: where the write would land is anyone's guess.
    if (error) return std::unexpected(AppError::io("not a regular file"));
  }
  struct stat status {};
  if (::stat(resolved.c_str(), &status) != 0) return std::unexpected(AppError::io_errno(errno));
  if (S_ISDIR(status.st_mode)) return std::unexpected(AppError::io_errno(EISDIR));
  if (!S_ISREG(status.st_mode)) return std::unexpected(AppError::io("not a regular file"));
  return resolved;
}

Result<ReplacingFile> ReplacingFile::create(const std::filesystem::path& target, const ProtectedFiles* protect) {
  auto resolved = resolve_write_target(target);
  if (!resolved) return std::unexpected(resolved.error());
  const std::filesystem::path parent = resolved->parent_path().empty() ? "." : resolved->parent_path();
  // The folder is held open: the temporary file is made in it and renamed within it, so a
  // folder swapped for a link while the file is written cannot send the rename elsewhere.
  FileDescriptor folder(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return std::unexpected(AppError::io_errno(errno));
  const std::string name = resolved->filename().string();
  if (protect && protect->covers(folder.get(), name)) return std::unexpected(AppError::other(protect->refusal()));
  // Hidden, and named after the target so a leftover from a power cut says what it was.
  auto temporary = create_unique_at(folder.get(), "." + name, ".tmp");
  if (!temporary) return std::unexpected(temporary.error());
  auto& [file, temporary_name] = *temporary;
  // A replaced file keeps its permissions.
  struct stat existing {};
  if (::stat(resolved->c_str(), &existing) == 0) (void)::fchmod(file.get(), existing.st_mode & 07777);
  return ReplacingFile(std::move(folder), std::move(file), std::move(temporary_name), std::move(*resolved),
                       protect ? std::optional<ProtectedFiles>(*protect) : std::nullopt);
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : folder_(std::move(other.folder_)),
      file_(std::move(other.file_)),
      temporary_(std::exchange(other.temporary_, {})),
      target_(std::move(other.target_)),
      protect_(std::move(other.protect_)) {}

ReplacingFile::~ReplacingFile() {
  if (temporary_.empty()) return;
  file_ = FileDescriptor();
  ::unlinkat(folder_.get(), temporary_.c_str(), 0);
}

Status ReplacingFile::write(std::string_view bytes) { return write_all(file_.get(), bytes); }

Status ReplacingFile::commit() {
  if (::fsync(file_.get()) != 0) return std::unexpected(AppError::io_errno(errno));
  if (::close(file_.release()) != 0) return std::unexpected(AppError::io_errno(errno));
  const std::string name = target_.filename().string();
  // Checked again right before the rename: what the name reaches may have changed while the
  // file was written.
  if (protect_ && protect_->covers(folder_.get(), name)) return std::unexpected(AppError::other(protect_->refusal()));
  if (::renameat(folder_.get(), temporary_.c_str(), folder_.get(), name.c_str()) != 0) {
    return std::unexpected(AppError::io_errno(errno));
  }
  temporary_.clear();
  // The content is in place; a folder that cannot be synced costs durability, not the data.
  (void)sync_folder(target_.parent_path().empty() ? "." : target_.parent_path());
  return {};
}

}  // namespace lumevrin::files
