#pragma once

#include <vector>

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"
#include "store/record_store.hpp"
#include "models/person.hpp"

namespace lumevrin::store {

// Every person, by last then first name without regard to ASCII case, with its secondary
// sources. The caller holds the `db` lock.
Result<std::vector<models::Person>> load_all_persons(sqlite::Connection& connection);

// The kind as the record flow takes it (see RecordKind).
const RecordKind<models::Person, models::PersonInput>& person_kind();

}  // namespace lumevrin::store
