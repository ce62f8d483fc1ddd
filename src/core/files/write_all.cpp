/*
 * Loops over the raw system calls so that callers see neither interrupted calls nor partly taken
 * writes.
 */
#include "core/files/write_all.hpp"

#include <cerrno>
#include <unistd.h>

namespace lumevrin::files {

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(AppError::io_errno(errno));
    }
    // If 4 of 10 bytes were taken, the next round offers the last 6.
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return {};
}

Result<std::size_t> read_some(int fd, char* buffer, std::size_t size) {
  while (true) {
    const ssize_t got = ::read(fd, buffer, size);
    // Zero is returned too, not retried: it marks the end.
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return std::unexpected(AppError::io_errno(errno));
  }
}

}  // namespace lumevrin::files
