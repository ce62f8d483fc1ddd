#pragma once

#include <vector>

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"
#include "store/record_store.hpp"
#include "models/project.hpp"

namespace lumevrin::store {

// Every project by name without regard to ASCII case, with its companies. The caller holds the `db` lock.
Result<std::vector<models::Project>> load_all_projects(sqlite::Connection& connection);

// The kind as the record flow takes it (see RecordKind).
const RecordKind<models::Project, models::ProjectInput>& project_kind();

}  // namespace lumevrin::store
