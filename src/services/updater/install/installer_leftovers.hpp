#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace lumevrin::updater {

// A copy of the installer on disk lies in a folder "update-XXXXXX" of the cache folder (six
// letters or digits), which stays once the installer runs: where memory may not run programs,
// and in earlier versions always.
inline constexpr std::string_view kInstallerFolderPrefix = "update-";
inline constexpr std::size_t kInstallerFolderSuffixLength = 6;

// Removes those folders and their files, through descriptors and never through a link, and only
// what the user owns in a cache folder that is the user's own and that nobody else may write: in
// a shared or planted folder nothing is touched.
void remove_installer_leftovers(const std::filesystem::path& cache_dir);

}  // namespace lumevrin::updater
