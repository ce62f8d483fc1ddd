#pragma once

namespace lumevrin::window {

// Remembers the command line, for a restart.
void remember_command_line(int argc, char** argv);

// End the process at once: no shutdown step, as when the window closes.
[[noreturn]] void exit_process(int code);
// Replaces the process with a fresh start of the same program and arguments.
[[noreturn]] void restart_process();

}  // namespace lumevrin::window
