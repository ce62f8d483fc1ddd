#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "core/app_error.hpp"
#include "core/database/schema.hpp"
#include "core/sqlite/connection.hpp"
#include "models/expected.hpp"

namespace lumevrin::database {

// A database that could not be opened: SQLite's error, and what kind of failure it was, so that
// a caller can say what to do without reading SQLite's words.
struct OpenError : AppError {
  OpenError(AppError error, sqlite::Failure failure) : AppError(std::move(error)), failure(failure) {}
  sqlite::Failure failure;
};

// Opens or creates the database at `path`: pragmas (WAL, foreign keys), schema, migrations.
models::Expected<sqlite::Connection, OpenError> open_database(std::string_view path);
// Brings the database up to `up_to` migrations (all of them by default); a database already
// past a migration skips it.
Status run_migrations(sqlite::Connection& connection, std::size_t up_to = kMigrations.size());

}  // namespace lumevrin::database
