/*
 * Keeps a database locked from a forked child for as long as the object lives. The child reports
 * on the ready pipe whether it took the lock, and the constructor waits for that byte. Nothing is
 * written to the release pipe: closing it is what ends the child.
 */
#include "support/held_database.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "core/sqlite/connection.hpp"

namespace lumevrin::testing {

DatabaseHeldElsewhere::DatabaseHeldElsewhere(const std::filesystem::path& db_path) {
  int ready[2];
  int release[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(release) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  child_ = ::fork();
  if (child_ == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    auto db = sqlite::Connection::open(db_path.string(), sqlite::IfMissing::fail);
    const char taken = db && db->execute_batch("BEGIN EXCLUSIVE;") ? '1' : '0';
    (void)!::write(ready[1], &taken, 1);
    // Held until the parent closes its end, or ends.
    char end;
    while (::read(release[0], &end, 1) < 0 && errno == EINTR) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_ = release[1];
  char taken = '0';
  // If the child ends without answering, or fork failed, read meets the end of the pipe and taken
  // stays '0'.
  while (::read(ready[0], &taken, 1) < 0 && errno == EINTR) {
  }
  ::close(ready[0]);
  holding_ = child_ > 0 && taken == '1';
}

DatabaseHeldElsewhere::~DatabaseHeldElsewhere() {
  // Must come before the wait, or the child would never end.
  if (release_ >= 0) ::close(release_);
  if (child_ <= 0) return;
  int status;
  while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace lumevrin::testing
