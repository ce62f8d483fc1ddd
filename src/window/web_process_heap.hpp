#pragma once

#include <filesystem>

typedef struct _GAppLaunchContext GAppLaunchContext;

namespace lumevrin::window {

// Sizes the web process's script heap for the page's whole lists when `database` is large.
// Called before any thread starts: it sets a variable in this process's environment, which the
// web process inherits.
void size_web_process_heap(const std::filesystem::path& database);

// Keeps that variable from a program the desktop opens for us (a browser may run the same
// engine), unless the user had set it.
void leave_heap_size_out(GAppLaunchContext* context);

}  // namespace lumevrin::window
