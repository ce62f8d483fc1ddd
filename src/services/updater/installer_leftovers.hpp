#pragma once

#include <filesystem>

namespace lumevrin::updater {

// Earlier versions wrote the installer into a folder "update-XXXXXX" of the cache folder, which
// stayed once the installer ran. Removes those folders and their files, through descriptors and
// never through a link, and only what the user owns in a cache folder that is the user's own and
// that nobody else may write: in a shared or planted folder nothing is touched.
void remove_installer_leftovers(const std::filesystem::path& cache_dir);

}  // namespace lumevrin::updater
