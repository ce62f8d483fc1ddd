#include "data/settings.hpp"

#include "core/app_state.hpp"
#include "core/sqlite/statement_helpers.hpp"

namespace lumevrin::data {

Result<std::optional<std::string>> read_setting(sqlite::Connection& connection, std::string_view key) {
  auto row = sqlite::query_optional_row(connection, "SELECT value FROM settings WHERE key = ?1", key);
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<std::string>();
  auto value = (*row)->text(0);
  if (!value) return std::unexpected(value.error());
  return std::optional<std::string>(std::move(*value));
}

Status write_setting(sqlite::Connection& connection, std::string_view key, std::string_view value) {
  auto written = connection.execute(
      "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", key,
      value);
  if (!written) return std::unexpected(written.error());
  return {};
}

namespace {

Result<std::optional<std::string>> get_setting(AppState& state, const std::string& key) {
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
  return {
      sync_command("get_setting", get_setting, state, TextArg{"key"}),
      sync_command("set_setting", set_setting, state, TextArg{"key"}, TextArg{"value"}),
  };
}

}  // namespace lumevrin::data
