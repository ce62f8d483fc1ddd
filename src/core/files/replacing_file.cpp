#include "core/files/replacing_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <utility>

namespace lumevrin::files {
namespace {

AppError io_error(int code) { return AppError::io(os_error_text(code)); }

// Hidden, and named after the target so a leftover from a power cut says what it was.
Result<std::pair<FileDescriptor, std::filesystem::path>> create_temporary(const std::filesystem::path& target) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    auto temporary = target.parent_path() / ("." + target.filename().string() + suffix);
    // 0666 less the umask: the mode a plain create of the target would have had.
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.get() >= 0) return std::pair{std::move(file), std::move(temporary)};
    if (errno != EEXIST) return std::unexpected(io_error(errno));
  }
  return std::unexpected(io_error(EEXIST));
}

}  // namespace

Result<std::filesystem::path> resolve_write_target(const std::filesystem::path& target) {
  struct stat link {};
  if (::lstat(target.c_str(), &link) != 0) {
    if (errno == ENOENT) return target;
    return std::unexpected(io_error(errno));
  }
  std::filesystem::path resolved = target;
  if (S_ISLNK(link.st_mode)) {
    std::error_code error;
    resolved = std::filesystem::canonical(target, error);
    // A link to nowhere: where the write would land is anyone's guess.
    if (error) return std::unexpected(AppError::io("not a regular file"));
  }
  struct stat status {};
  if (::stat(resolved.c_str(), &status) != 0) return std::unexpected(io_error(errno));
  if (S_ISDIR(status.st_mode)) return std::unexpected(io_error(EISDIR));
  if (!S_ISREG(status.st_mode)) return std::unexpected(AppError::io("not a regular file"));
  return resolved;
}

Result<ReplacingFile> ReplacingFile::create(const std::filesystem::path& target) {
  auto resolved = resolve_write_target(target);
  if (!resolved) return std::unexpected(resolved.error());
  auto temporary = create_temporary(*resolved);
  if (!temporary) return std::unexpected(temporary.error());
  ReplacingFile file(std::move(temporary->first), std::move(temporary->second), std::move(*resolved));
  // A replaced file keeps its permissions.
  struct stat existing {};
  if (::stat(file.target_.c_str(), &existing) == 0) (void)::fchmod(file.file_.get(), existing.st_mode & 07777);
  return file;
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : file_(std::move(other.file_)),
      temporary_(std::exchange(other.temporary_, {})),
      target_(std::move(other.target_)) {}

ReplacingFile::~ReplacingFile() {
  if (temporary_.empty()) return;
  file_ = FileDescriptor();
  ::unlink(temporary_.c_str());
}

Status ReplacingFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(file_.get(), bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(io_error(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return {};
}

Status ReplacingFile::commit() {
  if (::fsync(file_.get()) != 0) return std::unexpected(io_error(errno));
  if (::close(file_.release()) != 0) return std::unexpected(io_error(errno));
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return std::unexpected(io_error(errno));
  temporary_.clear();
  // The content is in place; a folder that cannot be synced costs durability, not the data.
  (void)sync_folder(target_.parent_path());
  return {};
}

}  // namespace lumevrin::files
