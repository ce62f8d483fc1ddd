#pragma once

#include "app/profile.hpp"

namespace lumevrin::window {

struct StartOptions {
  bool automation = false;  // a WebDriver session drives the window (end-to-end tests)
  ProfileChange profile;
};

// Reads the command line before anything needs a display. --help and --version print and end
// the process with 0; an unknown option or argument, or a text that is not UTF-8, prints the
// reason and the usage line and ends it with 2.
StartOptions parse_command_line(int argc, char** argv);

}  // namespace lumevrin::window
