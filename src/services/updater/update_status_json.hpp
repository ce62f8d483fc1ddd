#pragma once

#include <string>

#include "core/update_state.hpp"

namespace lumevrin {

// {"status":"up_to_date"}, {"status":"available","version":…,"notes":…,"pub_date":…} or
// {"status":"error","message":…}; absent values as null, never left out.
std::string to_json(const UpdateStatus& status);

}  // namespace lumevrin
