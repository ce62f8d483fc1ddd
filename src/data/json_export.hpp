#pragma once

#include <string>

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "core/sqlite/connection.hpp"
#include "models/full_dump.hpp"

namespace lumevrin::data {

// Every person, company, action and project, read in that order, with version 1; the first
// loader that fails ends it.
Result<models::FullDump> gather_full_dump(sqlite::Connection& db);

// Writes the export document to `path` (its folder created when missing), replacing any file
// there; answers the path.
Result<std::string> export_json(AppState& state, const std::string& path);

}  // namespace lumevrin::data
