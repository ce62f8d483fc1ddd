/*
 * Makes the copy of a verified installer that is then run through a descriptor, either in memory
 * or in the user's cache folder. memory_copy writes an anonymous file and seals it against change.
 * cache_folder_copy walks from the home folder down to the cache folder one step at a time, makes
 * a fresh private folder there, writes the file, reopens it for reading and compares it with the
 * verified bytes. Each step works relative to an already open folder descriptor, so a path renamed
 * or replaced meanwhile does not redirect the later ones.
 */
#include "services/updater/install/installer_copy.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/app_error.hpp"
#include "core/files/write_all.hpp"
#include "services/updater/install/installer_leftovers.hpp"
#include "services/updater/install/user_folder.hpp"

namespace lumevrin::updater {
namespace {

using Kind = UpdaterError::Kind;

// Kernels from 6.3 on may make an in-memory file not executable unless asked for; older ones
// refuse the flag, and their in-memory files are executable anyway.
constexpr unsigned kMemfdExec = 0x0010U;
// The last seal forbids changing the set of seals, so the first three are final.
constexpr int kSeals = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL;
constexpr const char* kCopyName = "lumevrin-installer";
// Bounds the loop in new_installer_folder; a name already taken and a failed read of random bytes
// each use up one attempt.
constexpr int kFolderAttempts = 100;

UpdaterError io_error(const std::string& what, int error) { return {Kind::Io, what + ": " + os_error_text(error)}; }

std::string_view as_text(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

UpdaterResult<void> write_bytes(int fd, std::span<const uint8_t> bytes) {
  if (auto written = files::write_all(fd, as_text(bytes)); !written) {
    return std::unexpected(UpdaterError{Kind::Io, written.error().inner()});
  }
  return {};
}

// `path` serves the messages only; the check is made on the open descriptor, so it concerns the
// very folder that is used afterwards. The unreadable case takes its cause from errno, so no other
// system call may come between the check and that message.
UpdaterResult<void> check_private_folder(int folder, const std::filesystem::path& path) {
  switch (private_folder_fault(folder)) {
    case FolderFault::None: return {};
    case FolderFault::Unreadable: return std::unexpected(io_error(path.string(), errno));
    case FolderFault::OtherUsers: return std::unexpected(UpdaterError(Kind::Io, path.string() + " is another user's"));
    case FolderFault::WritableByOthers:
      return std::unexpected(UpdaterError(Kind::Io, path.string() + " may be written by other users"));
  }
  return {};
}

// Opens `name` in `parent`, making it (for the user alone) when missing; a link is refused.
UpdaterResult<files::FileDescriptor> open_or_make_folder(int parent, const std::string& name,
                                                         const std::filesystem::path& path) {
  // Opening comes first and making second, so a folder that already exists is used as it is,
  // provided it passes the check below.
  files::FileDescriptor folder(open_folder_no_link(parent, name.c_str()));
  if (folder.get() < 0 && errno == ENOENT) {
    // Another process may make the folder between the open and this call. That is accepted,
    // because the folder is then opened and checked like any other.
    if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) {
      return std::unexpected(io_error("could not make " + path.string(), errno));
    }
    folder = files::FileDescriptor(open_folder_no_link(parent, name.c_str()));
  }
  if (folder.get() < 0 && (errno == ELOOP || errno == ENOTDIR)) {
    return std::unexpected(UpdaterError(Kind::Io, path.string() + " is a link or not a folder"));
  }
  if (folder.get() < 0) return std::unexpected(io_error(path.string(), errno));
  // Applies to new and existing folders alike, so every step on the way to the cache folder must
  // belong to the user and be closed to writing by others.
  if (auto checked = check_private_folder(folder.get(), path); !checked) return std::unexpected(checked.error());
  return folder;
}

UpdaterResult<files::FileDescriptor> open_cache_folder(const std::filesystem::path& cache_dir,
                                                       const std::filesystem::path& home) {
  // The comparison is made on the path's text alone. With home /home/u, a cache folder
  // /home/u/.cache/app gives ".cache/app", while /var/cache gives "../../var/cache" and is refused
  // for its first step.
  const auto inside = cache_dir.lexically_normal().lexically_relative(home.lexically_normal());
  if (inside.empty() || *inside.begin() == "..") {
    return std::unexpected(UpdaterError(
        Kind::Io, "the cache folder " + cache_dir.string() + " is not inside the home folder " + home.string()));
  }
  // The home folder itself may be reached through a link: where it lies is the system's choice.
  files::FileDescriptor folder(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return std::unexpected(io_error("the home folder " + home.string(), errno));
  if (auto checked = check_private_folder(folder.get(), home); !checked) return std::unexpected(checked.error());
  std::filesystem::path path = home;
  for (const auto& step : inside) {
    // A cache folder equal to the home folder gives just ".", and the home descriptor is returned
    // as it is.
    if (step == ".") continue;
    path /= step;
    auto next = open_or_make_folder(folder.get(), step.string(), path);
    if (!next) return std::unexpected(next.error());
    // The parent is closed only now, after the child has been opened relative to it.
    folder = std::move(*next);
  }
  return folder;
}

// A new folder "update-XXXXXX" in `cache`, made by this call alone.
UpdaterResult<std::pair<files::FileDescriptor, std::string>> new_installer_folder(int cache) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
    std::array<uint8_t, kInstallerFolderSuffixLength> random{};
    if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) continue;
    std::string name(kInstallerFolderPrefix);
    // Maps each byte to one of 62 letters and digits: 200 gives 200 % 62 = 14, the letter O.
    for (const uint8_t byte : random) name += kLetters[byte % kLetters.size()];
    // mkdirat fails if the name exists in any form, a link included, so success proves that the
    // folder is new. A taken name leads to another draw; other errors would only repeat and end
    // the search.
    if (::mkdirat(cache, name.c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;
      return std::unexpected(io_error("could not make a folder in the cache folder", errno));
    }
    files::FileDescriptor folder(::openat(cache, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) return std::unexpected(io_error("could not open " + name, errno));
    return std::pair{std::move(folder), std::move(name)};
  }
  return std::unexpected(UpdaterError(Kind::TemporaryFolder));
}

// Whether what `fd` reads from its start is exactly `expected`, and nothing more.
bool reads_back(int fd, std::span<const uint8_t> expected) {
  std::array<uint8_t, 65536> buffer{};
  size_t offset = 0;
  for (;;) {
    // pread takes its own offset and leaves the descriptor's position at the start for whoever
    // reads it next.
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    // End of file is a match only if all expected bytes were seen; a shorter file fails here.
    if (got == 0) return offset == expected.size();
    const auto count = static_cast<size_t>(got);
    // The length is tested before the contents, so a longer file fails without reading past
    // `expected`. The offset never exceeds the expected size, which keeps the subtraction from
    // wrapping.
    if (count > expected.size() - offset ||
        !std::equal(buffer.begin(), buffer.begin() + count, expected.begin() + static_cast<std::ptrdiff_t>(offset))) {
      return false;
    }
    offset += count;
  }
}

}  // namespace

// Returns an empty descriptor, not an error, when the system forbids programs in memory;
// launch_installer takes that as the sign to use cache_folder_copy. Other failures are errors and
// end the launch.
UpdaterResult<files::FileDescriptor> memory_copy(std::span<const uint8_t> verified_bytes) {
  // Sealing must be allowed at creation, or F_ADD_SEALS below would be refused.
  constexpr unsigned kFlags = MFD_CLOEXEC | MFD_ALLOW_SEALING;
  files::FileDescriptor file(::memfd_create(kCopyName, kFlags | kMemfdExec));
  // An invalid-argument error means that the kernel does not know the exec flag, so the file is
  // asked for again without it.
  if (file.get() < 0 && errno == EINVAL) file = files::FileDescriptor(::memfd_create(kCopyName, kFlags));
  if (file.get() < 0 && errno == EACCES) return files::FileDescriptor();
  if (file.get() < 0) return std::unexpected(io_error("could not make the installer's copy in memory", errno));
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return std::unexpected(io_error("the installer's copy in memory", errno));
  // The system may also create the file but leave out its execute bit. That counts as forbidden
  // too, and is found before any bytes are written.
  if ((status.st_mode & S_IXUSR) == 0) return files::FileDescriptor();
  if (auto written = write_bytes(file.get(), verified_bytes); !written) return std::unexpected(written.error());
  // From here on nobody, this program included, can change, grow or shrink the file.
  if (::fcntl(file.get(), F_ADD_SEALS, kSeals) != 0) {
    return std::unexpected(io_error("could not seal the installer's copy in memory", errno));
  }
  return file;
}

// The returned descriptor is open for reading only. The new folder and its file stay on disk after
// the return, whether the copy succeeded or not.
UpdaterResult<files::FileDescriptor> cache_folder_copy(std::span<const uint8_t> verified_bytes,
                                                       const std::filesystem::path& cache_dir,
                                                       const std::filesystem::path& home) {
  auto cache = open_cache_folder(cache_dir, home);
  if (!cache) return std::unexpected(cache.error());
  auto made = new_installer_folder(cache->get());
  if (!made) return std::unexpected(made.error());
  const auto& [folder, name] = *made;
  // For messages only; the file itself is reached through the folder's descriptor.
  const std::filesystem::path path = cache_dir / name / kCopyName;
  {
    // The block closes the writing descriptor at its end, since Linux refuses to run a file that
    // is still open for writing. O_EXCL makes the call fail if the name already exists, and the
    // mode gives the execute bit.
    files::FileDescriptor file(
        ::openat(folder.get(), kCopyName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
    if (file.get() < 0) return std::unexpected(io_error("could not make " + path.string(), errno));
    if (auto written = write_bytes(file.get(), verified_bytes); !written) return std::unexpected(written.error());
  }
  // Started from a descriptor opened for reading alone, and only once what it reads is what
  // was verified: no writer is left, and no other name is ever looked up again.
  files::FileDescriptor file(::openat(folder.get(), kCopyName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) return std::unexpected(io_error("could not reopen " + path.string(), errno));
  // Reads the file back through the same descriptor that will be run, which also catches a write
  // that did not arrive whole.
  if (!reads_back(file.get(), verified_bytes)) {
    return std::unexpected(UpdaterError(Kind::Io, path.string() + " does not hold the verified installer"));
  }
  return file;
}

}  // namespace lumevrin::updater
