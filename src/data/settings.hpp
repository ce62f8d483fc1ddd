#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_error.hpp"
#include "core/dispatch/command.hpp"
#include "core/sqlite/connection.hpp"

namespace lumevrin::data {

// The settings store: text values under text keys. Callers hold the `db` lock.
// A key never written answers none, which is no error.
Result<std::optional<std::string>> read_setting(sqlite::Connection& connection, std::string_view key);
// Creates the key's row or replaces its value.
Status write_setting(sqlite::Connection& connection, std::string_view key, std::string_view value);

}  // namespace lumevrin::data
