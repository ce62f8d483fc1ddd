/*
 * Works out which files belong to one SQLite database, and compares, marks and removes them. The
 * name list from database_files drives both removal and the check on a candidate path. For
 * temporary copies, hold_as_in_use takes a lock on the open file, and
 * remove_leftover_database_files probes for that lock before it unlinks anything.
 */
#include "core/files/database_files.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

namespace lumevrin::files {
namespace {

// Falls back step by step to a purely textual clean-up when the file system cannot answer.
// weakly_canonical accepts a path whose last parts do not exist.
std::filesystem::path resolved(const std::filesystem::path& path) {
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  if (error) return path.lexically_normal();
  auto canonical = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : canonical;
}

// The name of the database file that the file `name` belongs to: `name` less its companion
// suffix, or `name` itself.
std::string_view database_of(std::string_view name) {
  for (const char* suffix : kDatabaseFileSuffixes) {
    // The empty suffix is skipped because every name ends with it, and the loop would stop there.
    // "a.db-wal" gives "a.db".
    if (*suffix != '\0' && name.ends_with(suffix)) return name.substr(0, name.size() - std::strlen(suffix));
  }
  return name;
}

// `prefix`, a dot and eight lowercase hexadecimal digits, then `suffix`: exactly the names
// create_unique_file gives, and no user's file that merely looks like one.
bool is_unique_name(std::string_view name, std::string_view prefix, std::string_view suffix) {
  constexpr std::size_t kDigits = 8;
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
  // The exact length keeps prefix and suffix from overlapping and makes the substr below valid.
  // With prefix "copy" and suffix ".db" it is 4 + 1 + 8 + 3 = 16, as in "copy.0a1b2c3d.db".
  if (name.size() != prefix.size() + 1 + kDigits + suffix.size()) return false;
  const auto middle = name.substr(prefix.size(), 1 + kDigits);
  return middle.front() == '.' && std::all_of(middle.begin() + 1, middle.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Tries the lock without waiting. Only EWOULDBLOCK means that another holder exists; a lock gained
// here goes when the handle closes on return. A missing file counts as not held, so companions
// whose database is gone can be removed.
bool held_as_in_use(const std::filesystem::path& file) {
  FileDescriptor handle(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (handle.get() < 0) return false;
  int taken;
  do {
    taken = ::flock(handle.get(), LOCK_EX | LOCK_NB);
  } while (taken != 0 && errno == EINTR);
  return taken != 0 && errno == EWOULDBLOCK;
}

}  // namespace

std::array<std::filesystem::path, std::size(kDatabaseFileSuffixes)> database_files(
    const std::filesystem::path& db_path) {
  std::array<std::filesystem::path, std::size(kDatabaseFileSuffixes)> files;
  // The suffix is appended to the raw path text, since joining with a slash would name a file
  // inside a folder.
  for (std::size_t index = 0; index < files.size(); ++index) files[index] = db_path.native() + kDatabaseFileSuffixes[index];
  return files;
}

std::filesystem::path file_sqlite_opens(const std::filesystem::path& db_path) {
  std::error_code unresolved;
  auto resolved = std::filesystem::weakly_canonical(db_path, unresolved);
  return unresolved ? db_path : resolved;
}

bool names_super_journal(const std::filesystem::path& journal) {
  // The mark that ends a journal's super-journal record, after the name, its length and checksum.
  static constexpr unsigned char kMark[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  auto file = open_regular_file(journal, kMaxCopiedFileBytes);
  struct stat status {};
  // A file shorter than the mark would make the read offset below negative. A 512-byte journal is
  // read from offset 504.
  if (!file || ::fstat(file->get(), &status) != 0 || status.st_size < static_cast<off_t>(sizeof kMark)) return false;
  unsigned char end[sizeof kMark];
  return ::pread(file->get(), end, sizeof end, status.st_size - static_cast<off_t>(sizeof end)) ==
             static_cast<ssize_t>(sizeof end) &&
         std::equal(std::begin(end), std::end(end), std::begin(kMark));
}

void remove_database_files(const std::filesystem::path& db_path) {
  for (const auto& file : database_files(db_path)) (void)::unlink(file.c_str());
}

bool names_database_file(const std::filesystem::path& db_path, const std::filesystem::path& candidate) {
  const auto resolved_candidate = resolved(candidate);
  for (const auto& file : database_files(db_path)) {
    std::error_code ignored;
    // Finds links and hard links but needs existing files; an error counts as no match, and the
    // comparison of resolved paths then decides.
    if (std::filesystem::equivalent(candidate, file, ignored)) return true;
    if (resolved(file) == resolved_candidate) return true;
  }
  return false;
}

// Waits if another handle has the lock, such as the short probe in held_as_in_use. The lock
// belongs to the open file, so closing its last descriptor ends it.
Status hold_as_in_use(const FileDescriptor& file) {
  while (::flock(file.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return std::unexpected(AppError::io_errno(errno));
  }
  return {};
}

void remove_leftover_database_files(const std::filesystem::path& folder, std::string_view prefix,
                                    std::string_view suffix) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // A companion is judged by its database's name and lock, so the files of one copy stay or go
    // together.
    const std::string_view database = database_of(name);
    if (!is_unique_name(database, prefix, suffix)) continue;
    std::error_code unreadable;
    // Looks at the entry itself and not at a link's target.
    if (entry.symlink_status(unreadable).type() != std::filesystem::file_type::regular) continue;
    // A copy still being written belongs to a program on another database of this folder.
    if (held_as_in_use(folder / database)) continue;
    (void)::unlink(entry.path().c_str());
  }
}

}  // namespace lumevrin::files
