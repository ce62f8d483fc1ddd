#pragma once

namespace lumevrin::window {

// Remembers the command line, for a restart.
void remember_command_line(int argc, char** argv);

// Ends the process at once, without static destructors (the caller has shut the state down).
[[noreturn]] void exit_process(int code);
// From the main loop on, SIGTERM, SIGHUP (the desktop's logout) and SIGINT end the main loop, so
// that the program ends as when its window is closed, with its shutdown step.
void quit_main_loop_on_signals();
// Replaces the process with a fresh start of the same program and arguments.
[[noreturn]] void restart_process();

}  // namespace lumevrin::window
