#pragma once

#include "app/profile.hpp"
#include "core/app_error.hpp"
#include "core/platform/app_handle.hpp"
#include "services/reminder/reminder.hpp"

namespace lumevrin {

// The setup step: configuration folder, database path, open, store the state, then the
// background work that hangs off it. Nothing is served to the page before it returns. The
// reminder's interval is shortened only by end-to-end runs. The profile is filled once the data
// is open (see StartProfile); a profile that cannot be stored does not stop the start.
Status setup_app(AppHandle& app, std::chrono::seconds reminder_interval = services::kReminderInterval,
                 const StartProfile& profile = {});

// The data path alone (folder, db_config.json, open, store), for the setup step and tests.
Status setup_state(AppHandle& app);

}  // namespace lumevrin
