/*
 * Builds the rows that bind command names to the functions doing the work, each pairing a lambda
 * with descriptors of its arguments. The descriptors follow the order of the lambda's parameters,
 * so the two have to be changed together.
 */
#include "services/updater/update_commands.hpp"

#include "services/updater/update_check.hpp"
#include "services/updater/update_install.hpp"
#include "services/updater/update_status_json.hpp"
#include "services/updater/updater_log.hpp"

namespace lumevrin::updater {

std::vector<CommandEntry> update_commands() {
  return {
      sync_command("get_update_status", [](AppState& state) { return get_update_status(state); },
                   StateArg{"appState"}),
      async_command("check_for_update", [](AppHandle& app, AppState& state) { return check_for_update(app, state); },
                    AppArg{}, StateArg{"appState"}),
      async_command("install_update",
                    [](AppHandle& app, AppState& state, std::shared_ptr<Channel> on_event) {
                      // The lambda owns a share of the channel, which keeps the reference valid
                      // until install_update returns.
                      return install_update(app, state, on_event);
                    },
                    AppArg{}, StateArg{"appState"}, ChannelArg{"onEvent"}),
      sync_command("get_updater_log_path", [](AppHandle& app) { return get_updater_log_path(app); }, AppArg{}),
  };
}

}  // namespace lumevrin::updater
