#include "window/run.hpp"

#include <gtk/gtk.h>

#include <string>

#include "core/app_identity.hpp"
#include "core/db_config.hpp"
#include "core/platform/user_dirs.hpp"
#include "window/command_line.hpp"
#include "window/config_thread.hpp"
#include "window/process_control.hpp"
#include "window/single_instance.hpp"
#include "window/stop.hpp"
#include "window/web_process_heap.hpp"
#include "window/window_app.hpp"

namespace lumevrin::window {
namespace {

constexpr int kConfigBuildExitCode = 101;

}  // namespace

int run(int argc, char** argv) {
  // A location record that cannot be read stops the start in the setup step, with its own message.
  if (const auto config_dir = resolve_config_dir()) {
    if (const auto db_path = choose_database_path(*config_dir)) size_web_process_heap(*db_path);
  }
  const StartOptions options = parse_command_line(argc, argv);
  remember_command_line(argc, argv);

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
  // The window's class, whatever the program file is called: the desktop entry's
  // StartupWMClass names it.
  gdk_set_program_class(kProductName);

  // A folder that cannot be resolved stops the start in the setup step, with its own message.
  const auto config_dir = resolve_config_dir();
  auto* instance = new SingleInstance(application_id(config_dir ? *config_dir : std::filesystem::path(), g_get_home_dir()),
                                      options.automation);
  if (instance->hand_over(options.profile)) {
    std::printf("Lumevrin is already running: its window was brought forward.\n");
    return 0;
  }

  // Both live until the process ends: threads and tasks hold references to them. End-to-end
  // runs leave the profile to the tests, whatever account runs them.
  auto* app = new WindowApp(std::move(*config), options.automation, *instance,
                            StartProfile{options.profile, options.automation ? std::string() : account_real_name()});
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer data) -> gboolean {
        static_cast<WindowApp*>(data)->start();
        return G_SOURCE_REMOVE;
      },
      app, nullptr);
  quit_main_loop_on_signals();
  gtk_main();
  app->finish();
}

}  // namespace lumevrin::window
