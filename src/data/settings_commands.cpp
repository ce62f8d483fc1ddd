/*
 * Exposes the settings store as two commands. Each handler locks the database, passes the
 * connection to the store's function and returns its result or the lock's error unchanged.
 */
#include "data/settings_commands.hpp"

#include "core/app_state.hpp"
#include "data/settings.hpp"

namespace lumevrin::data {
namespace {

Result<std::optional<std::string>> get_setting(AppState& state, const std::string& key) {
  // Held in a local until the return, so the lock covers the whole query.
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return read_setting(**db, key);
}

Status set_setting(AppState& state, const std::string& key, const std::string& value) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return write_setting(**db, key, value);
}

}  // namespace

std::vector<CommandEntry> settings_commands() {
  const StateArg state{"state"};
  // The argument descriptors stand in the order of the handler's parameters; key and value are
  // both texts, so swapping them would still compile.
  return {
      sync_command("get_setting", get_setting, state, TextArg{"key"}),
      sync_command("set_setting", set_setting, state, TextArg{"key"}, TextArg{"value"}),
  };
}

}  // namespace lumevrin::data
