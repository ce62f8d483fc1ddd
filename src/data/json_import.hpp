#pragma once

#include <string>

#include "core/app_error.hpp"
#include "core/app_state.hpp"

namespace lumevrin::data {

// Reads the export document at `path` and writes its records in one transaction: `replace`
// first deletes every stored person, company, action and project with their links, otherwise
// the document is merged by id. The file is read and parsed before the lock is taken, so a bad
// file never touches the database.
Status import_json(AppState& state, const std::string& path, bool replace);

}  // namespace lumevrin::data
