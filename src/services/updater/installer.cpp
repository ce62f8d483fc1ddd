#include "services/updater/installer.hpp"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <unistd.h>

#include "core/app_error.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/write_all.hpp"

extern char** environ;

namespace lumevrin::updater {
namespace {

using Kind = UpdaterError::Kind;

// Kernels from 6.3 on may make an in-memory file not executable unless asked for; older ones
// refuse the flag, and their in-memory files are executable anyway.
constexpr unsigned kMemfdExec = 0x0010U;
constexpr int kSeals = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL;

std::mutex hook_mutex;
std::function<void()> before_start_hook;

bool is_launchable(std::span<const uint8_t> bytes) {
  auto starts_with = [&](std::string_view magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin(),
                                                      [](char m, uint8_t b) { return static_cast<uint8_t>(m) == b; });
  };
  return starts_with("\x7f" "ELF") || starts_with("#!");
}

UpdaterError io_error(int error) { return {Kind::Io, os_error_text(error)}; }

// One of posix_spawn's option objects, initialised and destroyed with it.
template <class Object, int (*initialise)(Object*), int (*destroy)(Object*)>
class SpawnOption {
 public:
  SpawnOption() { initialise(&object_); }
  SpawnOption(const SpawnOption&) = delete;
  SpawnOption& operator=(const SpawnOption&) = delete;
  ~SpawnOption() { destroy(&object_); }
  Object* get() { return &object_; }

 private:
  Object object_;
};

using SpawnAttributes = SpawnOption<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;
using SpawnFileActions =
    SpawnOption<posix_spawn_file_actions_t, posix_spawn_file_actions_init, posix_spawn_file_actions_destroy>;

UpdaterResult<files::FileDescriptor> sealed_copy(std::span<const uint8_t> bytes) {
  constexpr unsigned kFlags = MFD_CLOEXEC | MFD_ALLOW_SEALING;
  files::FileDescriptor file(::memfd_create("lumevrin-installer", kFlags | kMemfdExec));
  if (file.get() < 0 && errno == EINVAL) file = files::FileDescriptor(::memfd_create("lumevrin-installer", kFlags));
  if (file.get() < 0) return std::unexpected(io_error(errno));
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (auto written = files::write_all(file.get(), text); !written) {
    return std::unexpected(UpdaterError{Kind::Io, written.error().inner()});
  }
  // From here on nobody, this program included, can change, grow or shrink the file.
  if (::fcntl(file.get(), F_ADD_SEALS, kSeals) != 0) return std::unexpected(io_error(errno));
  return file;
}

void run_before_start_hook() {
  std::function<void()> hook;
  {
    std::lock_guard hold(hook_mutex);
    hook = before_start_hook;
  }
  if (hook) hook();
}

// The child gets the descriptor under the same number without close-on-exec (a dup2 onto
// itself clears the flag), so that the kernel, and for a "#!" script its interpreter, can open
// it through /proc/self/fd: the script's interpreter opens the path it is given, which a
// descriptor closed on exec would no longer name.
UpdaterResult<void> start_detached(const files::FileDescriptor& file) {
  SpawnAttributes attributes;
  sigset_t no_signals;
  sigemptyset(&no_signals);
  posix_spawnattr_setsigmask(attributes.get(), &no_signals);
  posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
  SpawnFileActions actions;
  posix_spawn_file_actions_adddup2(actions.get(), file.get(), file.get());
  std::string program = "/proc/self/fd/" + std::to_string(file.get());
  char* arguments[] = {program.data(), nullptr};
  pid_t child = 0;
  if (int error = ::posix_spawn(&child, program.c_str(), actions.get(), attributes.get(), arguments, environ);
      error != 0) {
    return std::unexpected(io_error(error));
  }
  return {};
}

}  // namespace

UpdaterResult<void> launch_installer(std::span<const uint8_t> verified_bytes) {
  if (!is_launchable(verified_bytes)) return std::unexpected(UpdaterError(Kind::BinaryFormat));
  auto file = sealed_copy(verified_bytes);
  if (!file) return std::unexpected(file.error());
  run_before_start_hook();
  return start_detached(*file);
}

void set_before_installer_start_for_testing(std::function<void()> hook) {
  std::lock_guard hold(hook_mutex);
  before_start_hook = std::move(hook);
}

}  // namespace lumevrin::updater
