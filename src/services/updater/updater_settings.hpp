#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/updater/download/transfer_times.hpp"

namespace lumevrin::updater {

// What an updater is built from.
struct UpdaterSettings {
  std::vector<std::string> endpoints;
  // Base64 of a minisign public-key file.
  std::string pubkey;
  // Certificate authorities trusted in place of the system's store; tests bring their own.
  std::optional<std::filesystem::path> ca_file;
  TransferTimes times;
};

// The build's settings (updater_config.hpp), unless a test has replaced them.
UpdaterSettings configured_settings();
// Test seam: the checks and installs of the commands then talk to the test's own server.
void set_updater_settings_for_testing(std::optional<UpdaterSettings> settings);

}  // namespace lumevrin::updater
