#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"
#include "store/record_store.hpp"
#include "models/action.hpp"

namespace lumevrin::store {

// Every action, latest scheduled date (as text) first, with its persons. The caller holds the `db` lock.
Result<std::vector<models::Action>> load_all_actions(sqlite::Connection& connection);
// The actions whose rowids are listed (a JSON array of integers), each with its persons, by
// rowid; two statements whatever their number. The caller holds the `db` lock.
Result<std::vector<std::pair<std::int64_t, models::Action>>> load_actions_by_rowid(sqlite::Connection& connection,
                                                                                   const std::string& rowids_json);

// The kind as the record flow takes it (see RecordKind).
const RecordKind<models::Action, models::ActionInput>& action_kind();

}  // namespace lumevrin::store
