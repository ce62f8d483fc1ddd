/*
 * Hands out the updater's settings by value: the build's constants, or a replacement kept in one
 * process-wide slot. A mutex guards the slot, so a caller gets a complete copy that later
 * replacements do not change.
 */
#include "services/updater/updater_settings.hpp"

#include <mutex>

#include "services/updater/updater_config.hpp"

namespace lumevrin::updater {
namespace {

std::mutex settings_mutex;
std::optional<UpdaterSettings> replaced_settings;

}  // namespace

UpdaterSettings configured_settings() {
  std::lock_guard hold(settings_mutex);
  if (replaced_settings) return *replaced_settings;
  UpdaterSettings settings;
  for (auto endpoint : kUpdaterEndpoints) settings.endpoints.emplace_back(endpoint);
  settings.pubkey = std::string(kUpdatePublicKey);
  return settings;
}

void set_updater_settings_for_testing(std::optional<UpdaterSettings> settings) {
  std::lock_guard hold(settings_mutex);
  // Passing nullopt empties the slot and brings the build's settings back.
  replaced_settings = std::move(settings);
}

}  // namespace lumevrin::updater
