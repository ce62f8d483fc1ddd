#pragma once

#include <vector>

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"
#include "store/record_store.hpp"
#include "models/company.hpp"

namespace lumevrin::store {

// Every company by name without regard to ASCII case, with its projects. The caller holds the `db` lock.
Result<std::vector<models::Company>> load_all_companies(sqlite::Connection& connection);

// The kind as the record flow takes it (see RecordKind).
const RecordKind<models::Company, models::CompanyInput>& company_kind();

}  // namespace lumevrin::store
