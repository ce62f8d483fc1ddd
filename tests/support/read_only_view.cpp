/*
 * Runs a body in a forked child against a read-only target and brings its text back through a
 * pipe. As root the child mounts its own view; otherwise the parent removes the write bits before
 * the fork and restores them once the child has ended.
 */
#include "support/read_only_view.hpp"

#include <fcntl.h>
#include <cerrno>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files/write_all.hpp"

namespace lumevrin::testing {
namespace {

// Marks the child's answer when it could make no read-only view.
constexpr char kNoView = '\x01';

bool make_read_only_mount(const std::filesystem::path& target) {
  // Mounts are made private first, so that nothing spreads to the parent's namespace. The
  // read-only flag needs the second, remounting call, because a first bind ignores it.
  return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount(target.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         ::mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

}  // namespace

std::optional<std::string> in_read_only_view(const std::filesystem::path& target,
                                             const std::function<std::string()>& body) {
  const bool as_root = ::geteuid() == 0;
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return std::nullopt;
  if (!as_root && ::chmod(target.c_str(), status.st_mode & ~0222) != 0) return std::nullopt;

  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    const std::string answer = as_root && !make_read_only_mount(target) ? std::string(1, kNoView) : body();
    // Only a failed write leaves the answer short, which the caller's comparison then shows.
    (void)files::write_all(pipe_ends[1], answer);
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string answer;
  char buffer[4096];
  // Reads to the end before waiting: an answer larger than the pipe holds would otherwise block
  // the child for ever.
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_ends[0]);
  int child_status = 0;
  if (child > 0) ::waitpid(child, &child_status, 0);
  if (!as_root) ::chmod(target.c_str(), status.st_mode);
  // A child ended by a signal also counts as no view.
  if (child < 0 || !WIFEXITED(child_status) || answer == std::string(1, kNoView)) return std::nullopt;
  return answer;
}

}  // namespace lumevrin::testing
