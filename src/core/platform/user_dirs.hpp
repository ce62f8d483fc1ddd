#pragma once

#include <filesystem>

#include "core/app_error.hpp"

namespace lumevrin {

// Per-user folders on Linux, following the XDG base directories:
// configuration: $XDG_CONFIG_HOME (else ~/.config) / identifier
// logs:          $XDG_DATA_HOME (else ~/.local/share) / identifier / logs
Result<std::filesystem::path> resolve_config_dir();
Result<std::filesystem::path> resolve_data_dir();
Result<std::filesystem::path> resolve_log_dir();
// $XDG_CACHE_HOME (else ~/.cache) / identifier
Result<std::filesystem::path> resolve_cache_dir();
// $HOME, when it holds an absolute path.
Result<std::filesystem::path> resolve_home_dir();

}  // namespace lumevrin
