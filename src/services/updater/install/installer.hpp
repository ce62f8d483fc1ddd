#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "services/updater/updater_error.hpp"

namespace lumevrin::updater {

// Starts a verified installer: it must be an ELF executable or a "#!" script naming its
// interpreter by an absolute path. Its bytes run from a sealed in-memory copy or, where the
// system forbids running programs from memory, from a checked copy in the cache folder, always
// through a descriptor and never by a name (installer_copy.hpp). It starts without a shell and
// without arguments, in the home folder, in a session of its own so that it outlives the
// program, and inherits only descriptors 0, 1 and 2 (installer_start.hpp). Only bytes whose
// signature has been checked may be handed here.
UpdaterResult<void> launch_installer(std::span<const uint8_t> verified_bytes);

// Test seam: runs just before the installer is started (an empty function removes it).
void set_before_installer_start_for_testing(std::function<void()> hook);

}  // namespace lumevrin::updater
