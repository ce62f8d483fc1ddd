#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"

namespace lumevrin::sqlite {

// Runs one statement that returns no rows, when the count of changed rows does not matter.
template <class... Args>
Status run_statement(sqlite::Connection& connection, std::string_view sql, const Args&... args) {
  auto changed = connection.execute(sql, args...);
  if (!changed) return std::unexpected(changed.error());
  return {};
}

// Prepares `sql`, binds `args` and steps to the first row; none when the query has no rows.
template <class... Args>
Result<std::optional<sqlite::Statement>> query_optional_row(sqlite::Connection& connection, std::string_view sql,
                                                             const Args&... args) {
  auto statement = connection.prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = statement->bind_all(args...); !bound) return std::unexpected(bound.error());
  auto row = statement->step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<sqlite::Statement>();
  return std::optional<sqlite::Statement>(std::move(*statement));
}

// As query_optional_row, where a missing row is the database layer's own error.
template <class... Args>
Result<sqlite::Statement> query_row(sqlite::Connection& connection, std::string_view sql, const Args&... args) {
  auto row = query_optional_row(connection, sql, args...);
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::unexpected(AppError::sqlite("Query returned no rows"));
  return std::move(**row);
}

}  // namespace lumevrin::sqlite
