#pragma once

#include <string>

#include "core/app_error.hpp"
#include "core/app_state.hpp"

namespace lumevrin::data {

// The entity whose records one CSV export holds, named by the page's `entity` argument.
enum class CsvEntity { Persons, Companies, Actions, Projects };

// Writes a header row and one row per record of `entity` into the file at `path` (its folder
// created when missing); answers the path. The lock is held until the file is flushed, so no
// command changes the records while they are written.
Result<std::string> export_csv(AppState& state, CsvEntity entity, const std::string& path);

}  // namespace lumevrin::data
