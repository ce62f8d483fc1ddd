#pragma once

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "core/platform/app_handle.hpp"
#include "core/update_state.hpp"
#include "services/updater/updater_error.hpp"

namespace lumevrin::updater {

// Asks the feed for a newer release, logging every step; a found update replaces the pending
// one (dropped without a word when that lock is poisoned). The status is left to the caller.
UpdateStatus run_update_check(AppHandle& app);

// What the terminal says when a check fails: a plain sentence naming the cause (the log keeps
// the error's diagnostic form).
std::string check_failure_sentence(const UpdaterError& error);

// The commands' bodies.
Result<UpdateStatus> get_update_status(AppState& state);
Result<UpdateStatus> check_for_update(AppHandle& app, AppState& state);

// The start-up task: removes the installer copies left in the cache folder, then checks and
// stores the status; reports nothing when there is no state yet or the status lock is poisoned.
void startup_update_check(AppHandle& app);

}  // namespace lumevrin::updater
