/*
 * Hands the arguments to the windowed or headless run, chosen at compile time, and exits with its
 * result.
 */
#include <cstdio>

#ifdef LUMEVRIN_HAS_WINDOW
#include "window/run.hpp"
#else
#include "app/headless.hpp"
#endif

int main(int argc, char** argv) {
#ifdef LUMEVRIN_HAS_WINDOW
  return lumevrin::window::run(argc, argv);
#else
  return lumevrin::run_headless(argc, argv);
#endif
}
