/*
 * Opens, reads, copies, creates, syncs and renames files, handing system failures back as error
 * values. open_regular_file runs its checks on the descriptor it returns, so the caller reads the
 * very file that was checked. Reads go through read_rest and copies through copy_contents; both
 * count bytes as they arrive and fail once the limit is passed. FileDescriptor owns each handle,
 * so an early return closes it.
 */
#include "core/files/regular_file.hpp"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <cerrno>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <cstdio>
#include <unistd.h>

#include <limits>
#include <utility>

#include "core/files/write_all.hpp"
#include "core/utf8.hpp"

namespace lumevrin::files {
namespace {

// Picks the largest unit that divides the limit exactly, so nothing is rounded: 2147483648 gives
// "2 GiB", 1610612736 gives "1536 MB" and 1000 gives "1000 bytes".
std::string limit_text(std::uint64_t max_bytes) {
  constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
  if (max_bytes % kGiB == 0) return std::to_string(max_bytes / kGiB) + " GiB";
  if (max_bytes % kMiB == 0) return std::to_string(max_bytes / kMiB) + " MB";
  return std::to_string(max_bytes) + " bytes";
}

AppError too_large(std::uint64_t max_bytes) {
  return AppError::io("file is larger than the " + limit_text(max_bytes) + " limit");
}

// sendfile first (a kernel copy, nothing passes through this process's memory); a plain
// read/write loop where the file systems do not support it. The limit counts the bytes read,
// whatever size the file reported.
Status copy_contents(int from, int to, std::uint64_t max_bytes) {
  std::uint64_t copied = 0;
  bool kernel_copy = true;
  while (kernel_copy) {
    // With a null offset sendfile moves the source's own file position, so the loop below goes on
    // where this one stopped. A call may send less than asked; only 0 means the end.
    const ssize_t sent = ::sendfile(to, from, nullptr, std::size_t{1} << 30);
    if (sent == 0) return {};
    if (sent > 0) {
      copied += static_cast<std::uint64_t>(sent);
      if (copied > max_bytes) return std::unexpected(too_large(max_bytes));
      continue;
    }
    if (errno == EINTR) continue;
    // These two codes say that sendfile cannot serve this pair of files; any other is a real
    // failure.
    if (errno != EINVAL && errno != ENOSYS) return std::unexpected(AppError::io_errno(errno));
    kernel_copy = false;
  }
  char buffer[64 * 1024];
  while (true) {
    const auto got = read_some(from, buffer, sizeof buffer);
    if (!got) return std::unexpected(got.error());
    if (*got == 0) return {};
    copied += *got;
    // Tested before the write, so the block that passes the limit is not written. The kernel copy
    // learns its count only afterwards.
    if (copied > max_bytes) return std::unexpected(too_large(max_bytes));
    if (auto written = write_all(to, std::string_view(buffer, *got)); !written) return written;
  }
}

// What is left to read of `fd`, up to `max_bytes`: a file that grows while it is read is held
// to the same limit.
Result<std::string> read_rest(int fd, std::uint64_t max_bytes) {
  std::string bytes;
  char buffer[64 * 1024];
  while (true) {
    const auto got = read_some(fd, buffer, sizeof buffer);
    if (!got) return std::unexpected(got.error());
    if (*got == 0) return bytes;
    // Exactly max_bytes is still accepted; one byte more fails.
    if (bytes.size() + *got > max_bytes) return std::unexpected(too_large(max_bytes));
    bytes.append(buffer, *got);
  }
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  // Without this test, assigning an object to itself would close its own descriptor.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

// Leaves -1 behind, which the destructor and the assignment take as nothing to close.
int FileDescriptor::release() { return std::exchange(fd_, -1); }

Result<FileDescriptor> open_regular_file(const std::filesystem::path& path, std::uint64_t max_bytes) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, and O_NOCTTY
  // keeps a terminal from becoming the controlling one. The type is known only after the open.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return std::unexpected(AppError::io_errno(errno));
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return std::unexpected(AppError::io_errno(errno));
  // A folder keeps the system's own words, as the commands always answered for it.
  if (S_ISDIR(status.st_mode)) return std::unexpected(AppError::io_errno(EISDIR));
  if (!S_ISREG(status.st_mode)) return std::unexpected(AppError::io("not a regular file"));
  // The files of /proc and /sys look regular, report no size and can be endless.
  struct statfs file_system {};
  if (::fstatfs(file.get(), &file_system) == 0 &&
      (file_system.f_type == PROC_SUPER_MAGIC || file_system.f_type == SYSFS_MAGIC)) {
    return std::unexpected(AppError::io("not a regular file"));
  }
  // Refuses early on the reported size; the readers count again, as the file may still grow.
  if (static_cast<std::uint64_t>(status.st_size) > max_bytes) return std::unexpected(too_large(max_bytes));
  // Non-blocking mode was wanted for the open alone, so it is taken off before the caller gets the
  // descriptor.
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags >= 0) (void)::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  return file;
}

Result<std::string> read_regular_file(const std::filesystem::path& path, std::uint64_t max_bytes) {
  auto file = open_regular_file(path, max_bytes);
  if (!file) return std::unexpected(file.error());
  return read_rest(file->get(), max_bytes);
}

// Checks neither type nor size; the largest possible limit makes read_rest read to the end.
Result<std::string> read_file_bytes(const std::filesystem::path& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return std::unexpected(AppError::io_errno(errno));
  return read_rest(file.get(), std::numeric_limits<std::uint64_t>::max());
}

Result<std::string> read_file_utf8(const std::filesystem::path& path) { return require_utf8(read_file_bytes(path)); }

Result<std::string> require_utf8(Result<std::string> bytes) {
  if (bytes && !is_valid_utf8(*bytes)) return std::unexpected(AppError::io("stream did not contain valid UTF-8"));
  return bytes;
}

// Copies from the source's current position to the target's. On failure, what was already written
// stays in the target.
Status copy_file_contents(const FileDescriptor& source, const FileDescriptor& target, std::uint64_t max_bytes) {
  return copy_contents(source.get(), target.get(), max_bytes);
}

Status copy_into_new_file(const FileDescriptor& source, const std::filesystem::path& destination,
                          std::uint64_t max_bytes) {
  // O_EXCL fails if the name is taken, and that return comes before the unlink below, so an
  // existing file is never removed.
  FileDescriptor target(::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (target.get() < 0) return std::unexpected(AppError::io_errno(errno));
  Status copied = copy_contents(source.get(), target.get(), max_bytes);
  // Sync and close can report write errors that the writes did not, so both count as part of the
  // copy. The first error is the one kept.
  if (copied && ::fsync(target.get()) != 0) copied = std::unexpected(AppError::io_errno(errno));
  // Released first, so the destructor does not close the same number again.
  const int closed = ::close(target.release());
  if (copied && closed != 0) copied = std::unexpected(AppError::io_errno(errno));
  if (!copied) ::unlink(destination.c_str());
  return copied;
}

Status create_empty_file(const std::filesystem::path& path) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (file.get() < 0) return std::unexpected(AppError::io_errno(errno));
  return {};
}

Status create_dir_all(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) return std::unexpected(AppError::io(error));
  return {};
}

// fsync works on the file and not on the handle, so a read-only open is enough to flush what
// others wrote.
Status sync_file(const std::filesystem::path& file) {
  FileDescriptor handle(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (handle.get() < 0) return std::unexpected(AppError::io_errno(errno));
  if (::fsync(handle.get()) != 0) return std::unexpected(AppError::io_errno(errno));
  return {};
}

// A new or renamed entry is stored in its folder, so the folder needs its own sync to survive a
// crash. An empty path, the parent of a bare file name, means the current folder.
Status sync_folder(const std::filesystem::path& folder) {
  FileDescriptor handle(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.get() < 0) return std::unexpected(AppError::io_errno(errno));
  if (::fsync(handle.get()) != 0) return std::unexpected(AppError::io_errno(errno));
  return {};
}

std::error_code rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  // A taken name ends here with EEXIST; only a missing renameat2 or an unsupported flag goes on to
  // the link.
  if (errno != EINVAL && errno != ENOSYS) return {errno, std::generic_category()};
  // A file system without the flag (NFS, for one): a hard link refuses a name that is taken too.
  if (::link(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
  (void)::unlink(from.c_str());
  return {};
}

}  // namespace lumevrin::files
