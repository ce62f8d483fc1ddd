#pragma once

#include "core/app_error.hpp"
#include "core/platform/app_handle.hpp"

namespace lumevrin {

// The setup step: configuration folder, database path, open, store the state, then the
// background work that hangs off it. Nothing is served to the page before it returns.
Status setup_app(AppHandle& app);

// The data path alone (folder, db_config.json, open, store), for the setup step and tests.
Status setup_state(AppHandle& app);

}  // namespace lumevrin
