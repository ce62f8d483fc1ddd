/*
 * Builds the per-user folder paths from the environment, read anew on each call; it creates no
 * folder. A missing home is an error only when a path needs it, and joined() carries that error
 * through to the caller.
 */
#include "core/platform/user_dirs.hpp"

#include <cstdlib>

#include "core/app_identity.hpp"

namespace lumevrin {
namespace {

Result<std::filesystem::path> joined(Result<std::filesystem::path> base, const std::filesystem::path& tail) {
  if (!base) return base;
  // `tail` must be relative: an absolute one would replace the base.
  return *base / tail;
}

// An XDG variable counts only when it holds an absolute path.
Result<std::filesystem::path> base_dir(const char* variable, const char* home_relative) {
  // With XDG_CONFIG_HOME set to "conf" or empty, HOME=/home/u gives /home/u/.config.
  if (const char* value = std::getenv(variable); value && *value == '/') return std::filesystem::path(value);
  return joined(resolve_home_dir(), home_relative);
}

}  // namespace

Result<std::filesystem::path> resolve_config_dir() {
  return joined(base_dir("XDG_CONFIG_HOME", ".config"), kAppIdentifier);
}

Result<std::filesystem::path> resolve_data_dir() {
  return joined(base_dir("XDG_DATA_HOME", ".local/share"), kAppIdentifier);
}

// Logs sit inside the data folder, so they move with XDG_DATA_HOME.
Result<std::filesystem::path> resolve_log_dir() { return joined(resolve_data_dir(), "logs"); }

Result<std::filesystem::path> resolve_home_dir() {
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') return std::unexpected(AppError::other("no home directory available"));
  return std::filesystem::path(home);
}

Result<std::filesystem::path> resolve_cache_dir() { return joined(base_dir("XDG_CACHE_HOME", ".cache"), kAppIdentifier); }

}  // namespace lumevrin
