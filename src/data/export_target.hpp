#pragma once

#include <filesystem>

#include "core/app_error.hpp"
#include "core/app_state.hpp"

namespace lumevrin::data {

// Made ready for an export: refused when it is the database in use or one of its -wal, -shm or
// -journal files (writing there destroys the data: "export failed: …"), then its folder is
// created with any missing parents (Io).
Status prepare_export_target(AppState& state, const std::filesystem::path& target);

}  // namespace lumevrin::data
