#pragma once

#include "core/platform/app_handle.hpp"

namespace lumevrin::window {

// Notices soon, while no command runs, that another program replaced, moved or removed the
// database file, and closes the connection then rather than at the next save: until then the
// old file's log lies beside the new one, to be replayed onto it should the program be killed.
// One look a second from the main loop costs one stat of the file; a move of the database is
// followed with no watch to re-arm.
void watch_database_file(AppHandle& app);

}  // namespace lumevrin::window
