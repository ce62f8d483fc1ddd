#include "window/process_control.hpp"

#include <unistd.h>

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
  // Static destructors would run under the reminder thread and running tasks, which the
  // program never stops: end here, as a closed window does.
  std::_Exit(code);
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
