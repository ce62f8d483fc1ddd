/*
 * Takes the bytes of a verified installer, recognises them as a script or an ELF program, and
 * starts them through a descriptor. launch_installer tries a copy in memory first and falls back
 * to a copy in the cache folder when the system does not let programs run from memory. Both
 * attempts go through start, which runs the test hook and then start_detached. Most of the
 * remaining code turns a failed step into a message that tells the user what was missing or
 * forbidden.
 */
#include "services/updater/install/installer.hpp"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "core/app_error.hpp"
#include "core/platform/user_dirs.hpp"
#include "services/updater/install/installer_copy.hpp"
#include "services/updater/install/installer_start.hpp"

namespace lumevrin::updater {
namespace {

using Kind = UpdaterError::Kind;

constexpr std::string_view kMemoryForbidden =
    "the system forbids running the update from memory (the vm.memfd_noexec setting)";

// Guards before_start_hook, which a test may replace while an installer is being launched on
// another thread.
std::mutex hook_mutex;
std::function<void()> before_start_hook;

std::string_view as_text(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The installer's first line without "#!": its interpreter's path, then an optional argument.
std::string interpreter_of(std::string_view script) {
  // The caller has already seen the "#!", so two characters are there to skip. From "#! /bin/sh
  // -e" this yields "/bin/sh"; a line with nothing after the marker yields an empty string, which
  // the caller refuses as not absolute.
  std::string_view line = script.substr(2);
  line = line.substr(0, line.find('\n'));
  // find_first_not_of gives npos for a blank line; the minimum turns that into removing the whole
  // line.
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  return std::string(line.substr(0, line.find_first_of(" \t\r")));
}

void run_before_start_hook() {
  std::function<void()> hook;
  {
    std::lock_guard hold(hook_mutex);
    // The hook is copied under the lock and called outside it, so a hook that sets or clears
    // itself does not deadlock.
    hook = before_start_hook;
  }
  if (hook) hook();
}

// What the user reads when the start failed: which step, and which path was missing.
UpdaterError start_error(const StartFailure& failure, const std::optional<std::string>& interpreter,
                         const std::filesystem::path& home) {
  using Step = StartFailure::Step;
  const std::string cause = os_error_text(failure.error);
  switch (failure.step) {
    case Step::Fork: return {Kind::Io, "the installer could not be started: " + cause};
    case Step::HomeFolder: return {Kind::Io, "the home folder " + home.string() + " cannot be entered: " + cause};
    case Step::Exec:
      // The installer is run from an open descriptor, so a missing file at this step is not the
      // installer itself but what it needs: a script's interpreter or, for an ELF program, its
      // loader.
      if (failure.error == ENOENT && interpreter) {
        return {Kind::Io, "the installer's interpreter " + *interpreter + " was not found"};
      }
      if (failure.error == ENOENT) {
        return {Kind::Io, "the program loader that the installer names in its ELF header was not found"};
      }
      return {Kind::Io, "the installer could not be started: " + cause};
  }
  return {Kind::Io, cause};
}

// A script's interpreter reads it through /dev/fd, which needs /proc.
UpdaterResult<void> check_script_descriptor(int program) {
  // Looked up before the start, because an interpreter that cannot open its script fails only
  // after its own exec has succeeded, too late to be told as a start failure.
  const std::string path = "/dev/fd/" + std::to_string(program);
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return {};
  return std::unexpected(UpdaterError(
      Kind::Io, "the installer is a script, which its interpreter reads through " + path + ", and " + path +
                    " is missing (is /proc mounted?)"));
}

// The hook runs once for each attempt, so twice when the memory copy is refused and the disk copy
// is tried. By then the copy is finished and sealed or read back.
std::expected<void, StartFailure> start(const files::FileDescriptor& program, bool script,
                                        const std::filesystem::path& home) {
  run_before_start_hook();
  return start_detached(program.get(), script, home);
}

}  // namespace

UpdaterResult<void> launch_installer(std::span<const uint8_t> verified_bytes) {
  const std::string_view text = as_text(verified_bytes);
  std::optional<std::string> interpreter;
  if (text.starts_with("#!")) {
    interpreter = interpreter_of(text);
    // A relative one would be looked up from wherever the installer starts.
    if (!interpreter->starts_with('/')) {
      return std::unexpected(
          UpdaterError(Kind::Io, "the installer's interpreter \"" + *interpreter + "\" is not an absolute path"));
    }
  } else if (!text.starts_with("\x7f" "ELF")) {
    // Empty or very short input ends here too. The ELF mark is written as two literals because E
    // is a hex digit and would otherwise be read as part of the \x7f escape.
    return std::unexpected(UpdaterError(Kind::BinaryFormat));
  }
  const bool script = interpreter.has_value();
  auto home = resolve_home_dir();
  if (!home) return std::unexpected(UpdaterError(Kind::Io, "no home folder: HOME does not hold an absolute path"));

  auto in_memory = memory_copy(verified_bytes);
  if (!in_memory) return std::unexpected(in_memory.error());
  // An empty descriptor is not an error: memory_copy returns it when the system forbids programs
  // in memory, and the launch goes on to the disk.
  if (in_memory->get() >= 0) {
    if (script) {
      // A failure here ends the launch, since a copy on disk would be read through the same
      // /dev/fd path.
      if (auto readable = check_script_descriptor(in_memory->get()); !readable) return readable;
    }
    auto started = start(*in_memory, script, *home);
    if (started) return {};
    // Refused by a rule on in-memory files other than the setting's: try the disk as well.
    if (started.error().step != StartFailure::Step::Exec || started.error().error != EACCES) {
      // Failures other than a denied exec, such as a home folder that cannot be entered or a
      // missing interpreter, would meet the disk copy as well.
      return std::unexpected(start_error(started.error(), interpreter, *home));
    }
  }

  auto cache_dir = resolve_cache_dir();
  if (!cache_dir) {
    return std::unexpected(UpdaterError(Kind::Io, std::string(kMemoryForbidden) + ", and there is no cache folder"));
  }
  auto on_disk = cache_folder_copy(verified_bytes, *cache_dir, *home);
  if (!on_disk) {
    return std::unexpected(UpdaterError(Kind::Io, std::string(kMemoryForbidden) +
                                                      ", and the cache folder cannot hold it: " + on_disk.error().display()));
  }
  if (script) {
    if (auto readable = check_script_descriptor(on_disk->get()); !readable) return readable;
  }
  auto started = start(*on_disk, script, *home);
  if (started) return {};
  // Permission denied for a copy that was created with its execute bit set points to the mount, so
  // the message names both refusals.
  if (started.error().step == StartFailure::Step::Exec && started.error().error == EACCES) {
    return std::unexpected(UpdaterError(Kind::Io, std::string(kMemoryForbidden) + " or from the cache folder " +
                                                      cache_dir->string() + " (a noexec mount)"));
  }
  return std::unexpected(start_error(started.error(), interpreter, *home));
}

void set_before_installer_start_for_testing(std::function<void()> hook) {
  std::lock_guard hold(hook_mutex);
  before_start_hook = std::move(hook);
}

}  // namespace lumevrin::updater
