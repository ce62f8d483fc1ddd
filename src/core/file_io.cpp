/*
 * Reads whole files through POSIX calls, checks text for UTF-8 and creates folders, handing system
 * failures back as error values.
 */
#include "core/file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/utf8.hpp"

namespace lumevrin {

Result<std::string> read_file_bytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(AppError::io_errno(errno));
  std::string bytes;
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal arrived before any data did; nothing was read, so the call is repeated.
      if (errno == EINTR) continue;
      // Kept before close, which may overwrite errno.
      const int code = errno;
      ::close(fd);
      return std::unexpected(AppError::io_errno(code));
    }
    // Zero bytes means end of file; an empty file gives an empty string.
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

Result<std::string> read_file_utf8(const std::filesystem::path& path) { return require_utf8(read_file_bytes(path)); }

Result<std::string> require_utf8(Result<std::string> bytes) {
  // A failed read skips the check and keeps its own error.
  if (bytes && !is_valid_utf8(*bytes)) return std::unexpected(AppError::io("stream did not contain valid UTF-8"));
  return bytes;
}

Status create_dir_all(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) return std::unexpected(AppError::io(error));
  return {};
}

}  // namespace lumevrin
