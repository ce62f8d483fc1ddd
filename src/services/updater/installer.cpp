#include "services/updater/installer.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/app_error.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/write_all.hpp"

extern char** environ;

namespace lumevrin::updater {
namespace {

using Kind = UpdaterError::Kind;

bool is_launchable(std::span<const uint8_t> bytes) {
  auto starts_with = [&](std::string_view magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin(),
                                                      [](char m, uint8_t b) { return static_cast<uint8_t>(m) == b; });
  };
  return starts_with("\x7f" "ELF") || starts_with("#!");
}

UpdaterError io_error(int error) { return {Kind::Io, os_error_text(error)}; }

class SpawnAttributes {
 public:
  SpawnAttributes() { posix_spawnattr_init(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  posix_spawnattr_t* get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

UpdaterResult<std::filesystem::path> make_private_folder(const std::filesystem::path& cache_dir) {
  std::error_code error;
  std::filesystem::create_directories(cache_dir, error);
  if (error) return std::unexpected(UpdaterError(Kind::TemporaryFolder));
  std::string name = (cache_dir / "update-XXXXXX").string();
  // mkdtemp makes the folder with mode 0700 under a name nobody could have prepared.
  if (!::mkdtemp(name.data())) return std::unexpected(UpdaterError(Kind::TemporaryFolder));
  return std::filesystem::path(name);
}

UpdaterResult<void> write_executable(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  files::FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
  if (file.get() < 0) return std::unexpected(io_error(errno));
  // The process's umask must not take the owner's execute right away.
  if (::fchmod(file.get(), 0700) != 0) return std::unexpected(io_error(errno));
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (auto written = files::write_all(file.get(), text); !written) {
    return std::unexpected(UpdaterError{Kind::Io, written.error().inner()});
  }
  // The close reports its own error, which is where a full disk may show.
  if (::close(file.release()) != 0) return std::unexpected(io_error(errno));
  return {};
}

UpdaterResult<void> start_detached(const std::filesystem::path& path) {
  SpawnAttributes attributes;
  sigset_t no_signals;
  sigemptyset(&no_signals);
  posix_spawnattr_setsigmask(attributes.get(), &no_signals);
  posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
  std::string program = path.string();
  char* arguments[] = {program.data(), nullptr};
  pid_t child = 0;
  if (int error = ::posix_spawn(&child, program.c_str(), nullptr, attributes.get(), arguments, environ); error != 0) {
    return std::unexpected(io_error(error));
  }
  return {};
}

}  // namespace

UpdaterResult<void> launch_installer(std::span<const uint8_t> verified_bytes, const std::filesystem::path& cache_dir) {
  if (!is_launchable(verified_bytes)) return std::unexpected(UpdaterError(Kind::BinaryFormat));
  auto folder = make_private_folder(cache_dir);
  if (!folder) return std::unexpected(folder.error());
  const auto installer = *folder / kInstallerFileName;
  if (auto written = write_executable(installer, verified_bytes); !written) return written;
  return start_detached(installer);
}

}  // namespace lumevrin::updater
