#pragma once

#include <cstddef>
#include <string_view>

#include "core/app_error.hpp"
#include "core/database/schema.hpp"
#include "core/sqlite/connection.hpp"

namespace lumevrin::database {

// Opens or creates the database at `path`: pragmas (WAL, foreign keys), schema, migrations.
Result<sqlite::Connection> open_database(std::string_view path);
// Brings the database up to `up_to` migrations (all of them by default); a database already
// past a migration skips it.
Status run_migrations(sqlite::Connection& connection, std::size_t up_to = kMigrations.size());

}  // namespace lumevrin::database
