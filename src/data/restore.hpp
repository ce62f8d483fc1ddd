#pragma once

#include <string>

#include "core/app_error.hpp"
#include "core/app_state.hpp"

namespace lumevrin::data {

// Replaces the content of the open database with the SQLite database at `path`, through the
// program's own connection, so the running program, its write-ahead log and the next start all
// see the restored data. The file is first copied beside the database, migrated there and
// checked against this version's schema and integrity_check; a file that is not a database of
// this program, or the database in use itself, is refused and the database stays as it was.
Status restore_from_backup(AppState& state, const std::string& path);

}  // namespace lumevrin::data
