#pragma once

#include <string_view>

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"

namespace lumevrin::database {

// Opens or creates the database at `path`: pragmas (WAL, foreign keys), schema, migrations.
Result<sqlite::Connection> open_database(std::string_view path);
Status run_migrations(sqlite::Connection& connection);

}  // namespace lumevrin::database
