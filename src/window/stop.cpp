#include "window/stop.hpp"

#include <cstdio>

#include "core/escaped_controls.hpp"
#include "window/process_control.hpp"

namespace lumevrin::window {

void stop(std::string_view message, int exit_code) {
  // The message may name a folder, whose name may hold any character but "/" and NUL.
  std::fprintf(stderr, "%s\n", escaped_controls(message).c_str());
  exit_process(exit_code);
}

}  // namespace lumevrin::window
