#pragma once

namespace lumevrin::window {

// Builds the configuration on its own thread, then the window application, and runs the GTK
// main loop on the calling thread until the window closes. `--automation` lets a WebDriver
// session drive the window.
int run(int argc, char** argv);

}  // namespace lumevrin::window
