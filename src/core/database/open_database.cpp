#include "core/database/open_database.hpp"

#include <algorithm>
#include <utility>

#include "core/database/schema.hpp"
#include "core/logging.hpp"

namespace lumevrin::database {
namespace {

constexpr std::string_view kLogTarget = "lumevrin_core::migrations";

std::string quoted_savepoint(int64_t version) { return "\"sp_migration_" + std::to_string(version) + "\""; }

}  // namespace

Status run_migrations(sqlite::Connection& connection, std::size_t up_to) {
  // The version column has no unique constraint, so OR IGNORE alone would add a row on every open;
  // the NOT EXISTS test is what keeps the table at one row.
  if (auto made = connection.execute_batch(
          "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER NOT NULL DEFAULT 0);"
          "INSERT OR IGNORE INTO schema_migrations (version) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM schema_migrations);");
      !made) {
    return made;
  }
  int64_t current = 0;
  {
    auto query = connection.prepare("SELECT version FROM schema_migrations LIMIT 1");
    if (!query) return std::unexpected(query.error());
    auto row = query->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return std::unexpected(AppError::sqlite("Query returned no rows"));
    auto version = query->int64(0);
    if (!version) return std::unexpected(version.error());
    current = *version;
  }

  for (std::size_t index = 0; index < std::min(up_to, kMigrations.size()); ++index) {
    const auto version = static_cast<int64_t>(index + 1);
    // With current = 2, indexes 0 and 1 (versions 1 and 2) are passed over and index 2 runs as
    // version 3. New migrations therefore belong at the end of kMigrations: one inserted earlier
    // would shift the versions and be skipped in existing files.
    if (version <= current) continue;
    const Migration& migration = kMigrations[index];
    const std::string savepoint = quoted_savepoint(version);
    if (auto opened = connection.execute_batch("SAVEPOINT " + savepoint + ";"); !opened) return opened;
    if (auto applied = connection.execute_batch(std::string(migration.sql)); !applied) {
      // ROLLBACK TO undoes the migration but leaves the savepoint open; the RELEASE after it ends
      // the transaction that the savepoint began.
      if (auto undone = connection.execute_batch("ROLLBACK TO " + savepoint + ";"); !undone) return undone;
      if (auto released = connection.execute_batch("RELEASE " + savepoint + ";"); !released) return released;
      return std::unexpected(AppError::other("Migration " + std::to_string(version) + " (" +
                                             std::string(migration.name) + ") failed: " + applied.error().inner()));
    }
    // Recorded inside the savepoint, so the change and its version are kept or lost together.
    // Otherwise a crash between them would run ADD COLUMN a second time, which SQLite refuses.
    if (auto recorded = connection.execute("UPDATE schema_migrations SET version = ?1", version); !recorded) {
      return std::unexpected(recorded.error());
    }
    if (auto released = connection.execute_batch("RELEASE " + savepoint + ";"); !released) return released;
    log_info(kLogTarget, "Applied migration " + std::to_string(version) + ": " + std::string(migration.name));
  }
  return {};
}

models::Expected<sqlite::Connection, OpenError> open_database(std::string_view path) {
  auto connection = sqlite::Connection::open(path);
  if (!connection) return std::unexpected(OpenError(connection.error(), sqlite::Failure::other));
  // Each step's kind is read before the next call replaces it. A migration that fails is rolled
  // back before it answers, so its kind is the rollback's, which reads as other.
  const auto failed = [&](const AppError& error) {
    return std::unexpected(OpenError(error, connection->last_failure()));
  };
  // On failure the connection is closed by its destructor before the error is returned.
  if (auto pragmas = connection->execute_batch("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;"); !pragmas) {
    return failed(pragmas.error());
  }
  if (auto schema = connection->execute_batch(kSchemaSql); !schema) return failed(schema.error());
  if (auto migrated = run_migrations(*connection); !migrated) return failed(migrated.error());
  return std::move(*connection);
}

}  // namespace lumevrin::database
