#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "services/updater/updater_error.hpp"

namespace lumevrin::updater {

// Starts a verified installer: it must be an ELF executable or a "#!" script. Its bytes are
// copied into a sealed in-memory file and started from that file's descriptor, without a shell
// and without arguments, in a session of its own so that it outlives the program. Nothing is
// written to disk: no other user can swap the file between the signature check and the start,
// whatever the cache or temporary folders are. Only bytes whose signature has been checked may
// be handed here.
UpdaterResult<void> launch_installer(std::span<const uint8_t> verified_bytes);

// Test seam: runs just before the installer is started (an empty function removes it).
void set_before_installer_start_for_testing(std::function<void()> hook);

}  // namespace lumevrin::updater
