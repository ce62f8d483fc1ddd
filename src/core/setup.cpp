/*
 * Builds the application's state at start: each step runs only if the one before it succeeded and
 * the first failure is returned as it is, so the app is given an AppState only once the database
 * is open.
 */
#include "core/setup.hpp"

#include "core/app_state.hpp"
#include "core/database/open_database.hpp"
#include "core/db_config.hpp"
#include "core/file_io.hpp"

namespace lumevrin {

Status setup_state(AppHandle& app) {
  auto config_dir = app.config_dir();
  if (!config_dir) return std::unexpected(config_dir.error());
  if (auto made = create_dir_all(*config_dir); !made) return made;
  const auto db_path = choose_database_path(*config_dir);
  auto connection = database::open_database(db_path.string());
  if (!connection) return std::unexpected(connection.error());
  app.manage(std::make_unique<AppState>(db_path, *config_dir, std::move(*connection)));
  return {};
}

Status setup_app(AppHandle& app) {
  if (auto stored = setup_state(app); !stored) return stored;
  return {};
}

}  // namespace lumevrin
