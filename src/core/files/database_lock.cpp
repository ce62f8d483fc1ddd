#include "core/files/database_lock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace lumevrin::files {

Result<DatabaseLock> DatabaseLock::take(const std::filesystem::path& db_path) {
  FileDescriptor file(::open(db_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return std::unexpected(AppError::io(db_path.string() + ": " + os_error_text(errno)));
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return std::unexpected(AppError::io(db_path.string() + ": " + os_error_text(errno)));
  if (S_ISDIR(status.st_mode)) return std::unexpected(AppError::io(db_path.string() + ": " + os_error_text(EISDIR)));
  if (!S_ISREG(status.st_mode)) return std::unexpected(AppError::io(db_path.string() + ": not a regular file"));
  // flock, not fcntl: SQLite's own fcntl locks on the database are per process and byte
  // ranges; a flock is per open file and never mixes with them.
  while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      return std::unexpected(AppError::other("the database " + db_path.string() +
                                             " is already in use by another Lumevrin program"));
    }
    return std::unexpected(AppError::io("lock " + db_path.string() + ": " + os_error_text(errno)));
  }
  return DatabaseLock(std::move(file));
}

}  // namespace lumevrin::files
