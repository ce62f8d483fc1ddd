/*
 * Puts its own fsync and rename in front of the system calls and keeps an ordered list of those
 * that succeeded. The calls work the same with or without a recorder alive; the flag only decides
 * whether they are listed. One mutex guards flag and list.
 */
#include "recorded_renames_and_syncs.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace lumevrin::testing {
namespace {

std::mutex events_mutex;
bool recording = false;
std::vector<std::string> recorded;

void record(std::string event) {
  std::lock_guard lock(events_mutex);
  if (recording) recorded.push_back(std::move(event));
}

std::string resolved(const char* path) {
  std::error_code error;
  const auto canonical = std::filesystem::weakly_canonical(path, error);
  return error ? std::string(path) : canonical.string();
}

}  // namespace

RecordedRenamesAndSyncs::RecordedRenamesAndSyncs() {
  std::lock_guard lock(events_mutex);
  // Flag and list are global: a second recorder alive at once would empty the first one's list,
  // and whichever ends first stops both.
  recorded.clear();
  recording = true;
}

RecordedRenamesAndSyncs::~RecordedRenamesAndSyncs() {
  std::lock_guard lock(events_mutex);
  recording = false;
}

std::vector<std::string> RecordedRenamesAndSyncs::events() const {
  std::lock_guard lock(events_mutex);
  return recorded;
}

}  // namespace lumevrin::testing

// Defined in the program itself, these take the place of the C library's for every caller in
// it; each does the system call itself, then records it.
extern "C" int fsync(int fd) {
  // Calling fsync by name here would re-enter this function without end.
  const int synced = static_cast<int>(::syscall(SYS_fsync, fd));
  struct stat status {};
  if (synced == 0 && ::fstat(fd, &status) == 0) {
    std::error_code unreadable;
    // The descriptor's link under /proc/self/fd gives the path it was opened on.
    const std::string path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), unreadable).string();
    lumevrin::testing::record((S_ISDIR(status.st_mode) ? "sync folder " : "sync file ") + path);
  }
  return synced;
}

extern "C" int rename(const char* from, const char* to) noexcept {
  const int renamed = ::renameat(AT_FDCWD, from, AT_FDCWD, to);
  // Resolved after the rename, once the new name exists.
  if (renamed == 0) lumevrin::testing::record("rename " + lumevrin::testing::resolved(to));
  return renamed;
}
