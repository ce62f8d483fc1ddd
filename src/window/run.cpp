#include "window/run.hpp"

#include <gtk/gtk.h>

#include <cstring>
#include <string>

#include "window/config_thread.hpp"
#include "window/process_control.hpp"
#include "window/stop.hpp"
#include "window/window_app.hpp"

namespace lumevrin::window {
namespace {

constexpr int kConfigBuildExitCode = 101;

bool has_flag(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) return true;
  }
  return false;
}

}  // namespace

int run(int argc, char** argv) {
  remember_command_line(argc, argv);
  const bool automation = has_flag(argc, argv, "--automation");

  auto config = build_config_on_thread(build_app_config);
  if (!config) {
    if (config.error().failure == ConfigFailure::ThreadNotStarted) {
      stop("unable to create thread with 8MiB stack: " + config.error().detail);
    }
    stop("error while creating the generated configuration: " + config.error().detail, kConfigBuildExitCode);
  }

  if (!gtk_init_check(&argc, &argv)) {
    const char* display = g_getenv("DISPLAY");
    stop(std::string("error while running the application: cannot open display: ") + (display ? display : ""));
  }

  // Lives until the process ends: threads and tasks hold references to it.
  auto* app = new WindowApp(std::move(*config), automation);
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer data) -> gboolean {
        static_cast<WindowApp*>(data)->start();
        return G_SOURCE_REMOVE;
      },
      app, nullptr);
  gtk_main();
  exit_process(0);
}

}  // namespace lumevrin::window
