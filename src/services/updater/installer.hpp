#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "services/updater/updater_error.hpp"

namespace lumevrin::updater {

// The installer's fixed name inside its private folder.
inline constexpr const char* kInstallerFileName = "lumevrin-installer";

// Starts a verified installer: it must be an ELF executable or a "#!" script, is written with
// mode 0700 into a fresh private folder under `cache_dir` and started without a shell and
// without arguments, in a session of its own so that it outlives the program. Only bytes whose
// signature has been checked may be handed here.
UpdaterResult<void> launch_installer(std::span<const uint8_t> verified_bytes, const std::filesystem::path& cache_dir);

}  // namespace lumevrin::updater
