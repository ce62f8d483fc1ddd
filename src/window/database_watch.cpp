/*
 * Checks the database file once a second from the main loop, through close_if_replaced.
 */
#include "window/database_watch.hpp"

#include <glib.h>

#include "core/app_state.hpp"

namespace lumevrin::window {

void watch_database_file(AppHandle& app) {
  // The timer is never removed here, so app must outlive the main loop.
  g_timeout_add_seconds(
      1,
      [](gpointer data) -> gboolean {
        // Without a state there is nothing to check, and the timer simply waits for the next
        // second.
        if (AppState* state = static_cast<AppHandle*>(data)->state()) close_if_replaced(*state);
        return G_SOURCE_CONTINUE;
      },
      &app);
}

}  // namespace lumevrin::window
