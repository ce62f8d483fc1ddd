/*
 * Reads and upserts rows of the settings table by key, on a connection whose lock the caller
 * already holds.
 */
#include "data/settings.hpp"

#include "core/app_state.hpp"
#include "core/sqlite/statement_helpers.hpp"

namespace lumevrin::data {

Result<std::optional<std::string>> read_setting(sqlite::Connection& connection, std::string_view key) {
  auto row = sqlite::query_optional_row(connection, "SELECT value FROM settings WHERE key = ?1", key);
  if (!row) return std::unexpected(row.error());
  // Absence is a success holding none, apart from the outer error, so callers must test both
  // levels before using the text.
  if (!*row) return std::optional<std::string>();
  auto value = (*row)->text(0);
  if (!value) return std::unexpected(value.error());
  return std::optional<std::string>(std::move(*value));
}

Status write_setting(sqlite::Connection& connection, std::string_view key, std::string_view value) {
  // A second write of a key meets the conflict and replaces the value. SQLite accepts this clause
  // only while `key` is unique or the primary key.
  auto written = connection.execute(
      "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", key,
      value);
  if (!written) return std::unexpected(written.error());
  return {};
}

}  // namespace lumevrin::data
