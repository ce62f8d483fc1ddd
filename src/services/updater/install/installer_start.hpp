#pragma once

#include <expected>
#include <filesystem>

namespace lumevrin::updater {

// Why an installer did not start: the step that failed and the system's error number.
struct StartFailure {
  enum class Step { Fork, HomeFolder, Exec };
  Step step;
  int error;
};

// Starts the program open as `program` from that descriptor (execveat with an empty path), in
// a session of its own so that it outlives this one, without arguments, in `home`, with signal
// dispositions at their defaults and no signal blocked. Only descriptors 0, 1 and 2 reach it;
// a "#!" script also keeps `program`, under the same number, for its interpreter to read
// through /dev/fd. An ELF program's descriptor is closed as it starts, so nothing it starts in
// turn holds the copy, and no /proc is needed.
std::expected<void, StartFailure> start_detached(int program, bool script, const std::filesystem::path& home);

}  // namespace lumevrin::updater
