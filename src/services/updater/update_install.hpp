#pragma once

#include <memory>

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "core/platform/app_handle.hpp"

namespace lumevrin::updater {

// Takes the pending update, downloads it with progress events on `on_event`, verifies its
// signature and starts its installer, after which the program exits: on success it does not
// return. The update is used up whatever happens.
Status install_update(AppHandle& app, AppState& state, const std::shared_ptr<Channel>& on_event);

}  // namespace lumevrin::updater
