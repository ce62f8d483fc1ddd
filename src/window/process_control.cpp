#include "window/process_control.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace lumevrin::window {
namespace {

std::vector<std::string>& command_line() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

void remember_command_line(int argc, char** argv) { command_line().assign(argv, argv + argc); }

void exit_process(int code) {
  std::fflush(nullptr);
  // Static destructors would run under running tasks (an update check), which nothing stops.
  std::_Exit(code);
}

void quit_main_loop_on_signals() {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    g_unix_signal_add(
        signal,
        [](gpointer) -> gboolean {
          gtk_main_quit();
          return G_SOURCE_CONTINUE;
        },
        nullptr);
  }
}

void restart_process() {
  std::fflush(nullptr);
  std::vector<char*> argv;
  for (auto& argument : command_line()) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The engine's helper processes see their connection close with the exec and end.
  execv("/proc/self/exe", argv.data());
  std::perror("restart");
  std::_Exit(1);
}

}  // namespace lumevrin::window
