#include "core/files/database_lock.hpp"

#include <cerrno>
#include <sys/file.h>

#include <cstdint>
#include <limits>

namespace lumevrin::files {

Result<DatabaseLock> DatabaseLock::take(const std::filesystem::path& db_path) {
  // Checked as every file the user names: a folder or a device in the database's place is
  // refused here, before SQLite reads it.
  auto file = open_regular_file(db_path, std::numeric_limits<std::uint64_t>::max());
  if (!file) return std::unexpected(AppError::io(db_path.string() + ": " + file.error().inner()));
  // flock, not fcntl: SQLite's own fcntl locks on the database are per process and byte
  // ranges; a flock is per open file and never mixes with them.
  while (::flock(file->get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      return std::unexpected(AppError::other("the database " + db_path.string() +
                                             " is already in use by another Lumevrin program"));
    }
    return std::unexpected(AppError::io("lock " + db_path.string() + ": " + os_error_text(errno)));
  }
  return DatabaseLock(std::move(*file));
}

}  // namespace lumevrin::files
