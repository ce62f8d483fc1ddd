#include "window/stop.hpp"

#include <cstdio>

#include "window/process_control.hpp"

namespace lumevrin::window {

void stop(std::string_view message, int exit_code) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  exit_process(exit_code);
}

}  // namespace lumevrin::window
