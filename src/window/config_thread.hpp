#pragma once

#include <expected>
#include <functional>
#include <string>

#include "window/app_config.hpp"
#include "models/expected.hpp"

namespace lumevrin::window {

inline constexpr std::size_t kConfigThreadStack = 8 * 1024 * 1024;

enum class ConfigFailure { ThreadNotStarted, BuildFailed };

struct ConfigError {
  ConfigFailure failure;
  std::string detail;  // the operating system's error, or what the build threw
};

// Runs `build` on a dedicated thread named "app-config" with an 8 MiB stack and waits for it.
models::Expected<AppConfig, ConfigError> build_config_on_thread(const std::function<AppConfig()>& build);

}  // namespace lumevrin::window
