#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "core/files/regular_file.hpp"
#include "services/updater/updater_error.hpp"

namespace lumevrin::updater {

// The verified installer in a sealed in-memory file, open close-on-exec: nobody, this program
// included, can change it any more, and nothing is written to disk, so no other user can swap
// it between the signature check and the start. A descriptor of -1 when the system forbids
// running programs from memory (vm.memfd_noexec).
UpdaterResult<files::FileDescriptor> memory_copy(std::span<const uint8_t> verified_bytes);

// Where memory may not run programs: the verified installer in a new file of a new folder
// "update-XXXXXX" of the cache folder, open read-only and close-on-exec, its content read back
// and compared. The cache folder and every folder between it and the home folder are opened
// one at a time, never through a link, made (for the user alone) where missing, and must be the
// user's own and closed to group and others. The folder is removed at the next start with the
// other installer leftovers.
UpdaterResult<files::FileDescriptor> cache_folder_copy(std::span<const uint8_t> verified_bytes,
                                                       const std::filesystem::path& cache_dir,
                                                       const std::filesystem::path& home);

}  // namespace lumevrin::updater
