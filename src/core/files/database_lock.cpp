#include "core/files/database_lock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace lumevrin::files {

std::filesystem::path database_lock_path(const std::filesystem::path& db_path) {
  // Beside the file itself, so a program reaching it through a link or a relative path takes
  // the same lock.
  std::error_code error;
  auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(db_path, error), error);
  return (error ? db_path : resolved).native() + ".lock";
}

Result<DatabaseLock> DatabaseLock::take(const std::filesystem::path& db_path) {
  const auto path = database_lock_path(db_path);
  // Readable and writable by whoever may write the database, so another user's program can
  // take the lock too and is refused by it rather than by the open.
  FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666));
  if (file.get() < 0 && (errno == EACCES || errno == EROFS)) {
    file = FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  }
  if (file.get() < 0) return std::unexpected(AppError::io("lock " + path.string() + ": " + os_error_text(errno)));
  // flock, not fcntl: SQLite's own fcntl locks on the database are per process, and a lock of
  // ours through that interface would be dropped by SQLite's closes.
  while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      return std::unexpected(AppError::other("the database " + db_path.string() +
                                             " is already in use by another Lumevrin program"));
    }
    return std::unexpected(AppError::io("lock " + path.string() + ": " + os_error_text(errno)));
  }
  return DatabaseLock(std::move(file));
}

}  // namespace lumevrin::files
