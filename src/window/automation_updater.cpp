/*
 * Replaces the self-updater's settings with values from the environment, in automated runs only.
 */
#include "window/automation_updater.hpp"

#include <glib.h>

#include "services/updater/updater_settings.hpp"

namespace lumevrin::window {

void apply_automation_updater_settings(bool automation) {
  if (!automation) return;
  const char* endpoint = g_getenv("LUMEVRIN_UPDATER_ENDPOINT");
  const char* pubkey = g_getenv("LUMEVRIN_UPDATER_PUBKEY");
  // A variable set to an empty string counts as unset, so half a configuration changes nothing.
  if (endpoint == nullptr || pubkey == nullptr || *endpoint == '\0' || *pubkey == '\0') return;
  updater::UpdaterSettings settings{.endpoints = {endpoint}, .pubkey = pubkey, .ca_file = std::nullopt};
  // An empty value leaves ca_file without a value.
  if (const char* ca = g_getenv("LUMEVRIN_UPDATER_CA"); ca != nullptr && *ca != '\0') settings.ca_file = ca;
  updater::set_updater_settings_for_testing(std::move(settings));
}

}  // namespace lumevrin::window
