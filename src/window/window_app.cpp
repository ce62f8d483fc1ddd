/*
 * Ties the window, its web view and the application state together from start to exit. The
 * constructor wires the callbacks and the bridge; start, called from the main loop, creates the
 * window, runs the setup and loads either the first page or the failure page. Destroying the
 * window ends the main loop, and finish then goes through exit, which, like restart, shuts the
 * state down before the process goes. The state may be unset at any of these points, so it is
 * tested before use.
 */
#include "window/window_app.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <charconv>
#include <cstdio>
#include <cstring>

#include "app/command_table.hpp"
#include "app/setup.hpp"
#include "core/app_identity.hpp"
#include "core/platform/user_dirs.hpp"
#include "window/database_watch.hpp"
#include "window/automation_updater.hpp"
#include "core/escaped_controls.hpp"
#include "window/ipc_request.hpp"
#include "window/process_control.hpp"
#include "window/start_failure_page.hpp"
#include "window/stop.hpp"
#include "window/web_view.hpp"
#include "window/window_icon.hpp"

namespace lumevrin::window {

WindowApp::WindowApp(AppConfig config, bool automation, SingleInstance& instance, StartProfile profile)
    : config_(config),
      automation_(automation),
      instance_(instance),
      start_profile_(std::move(profile)),
      dispatcher_(command_table(), tasks_) {
  instance_.on_activate([this] {
    // An activation before create_window has run finds no window and is let go.
    if (window_ != nullptr) gtk_window_present(window_);
  });
  // The page reads the profile when it next asks for it.
  instance_.on_profile([this](const ProfileChange& change) {
    if (state_) (void)apply_start_profile(*state_, {.change = change});
  });
  // The window is passed as a lambda because `window_` is not set yet: create_window assigns it
  // later, and each call reads the current value.
  FacilityContext context{*this, config_, [this] { return window_; }};
  if (automation) {
    // Set before the command tables below are built from the context.
    context.scripted_dialogs = &scripted_dialogs_;
    context.recording_opener = &recording_opener_;
  }
  // create_window dereferences `bridge_`, so it has to be filled by the time start runs.
  bridge_.emplace(IpcBridge::Routes{
      .app = *this,
      .dispatcher = dispatcher_,
      .facilities = facility_commands(context),
      .automation = automation ? automation_commands(context) : FacilityTable{},
      .window_label = std::string(config_.window.label),
  });
}

Opener& WindowApp::opener() {
  // The same recorder the facility context gets, so links followed by navigation reach it too.
  if (automation_) return recording_opener_;
  return opener_;
}

namespace {

// Under --automation only, LUMEVRIN_REMINDER_INTERVAL_SECONDS (a whole number from 1 to 3600)
// shortens the reminder's interval so that end-to-end tests need not wait a minute; any other
// run, or any other value, keeps the production interval.
std::chrono::seconds reminder_interval(bool automation) {
  const char* text = automation ? g_getenv("LUMEVRIN_REMINDER_INTERVAL_SECONDS") : nullptr;
  if (text == nullptr) return services::kReminderInterval;
  const char* end = text + std::strlen(text);
  int seconds = 0;
  const auto parsed = std::from_chars(text, end, seconds);
  // The whole text must be the number: "30" gives 30 seconds, while "30s" stops short of the end
  // and "+5" does not parse. "0" and "3601" parse but fall outside the range, and a number too
  // large for int sets an error.
  if (parsed.ec != std::errc() || parsed.ptr != end || seconds < 1 || seconds > 3600) {
    return services::kReminderInterval;
  }
  return std::chrono::seconds(seconds);
}

}  // namespace

void WindowApp::start() {
  apply_automation_updater_settings(automation_);
  // Comes before the setup, so that a failed setup has a view to show its message in.
  create_window();
  if (auto setup = setup_app(*this, reminder_interval(automation_), start_profile_); !setup) {
    const std::string message = setup.error().display();
    std::fprintf(stderr, "Failed to setup app: error encountered during setup hook: %s\n",
                 escaped_controls(message).c_str());
    // Shown in the window, which ends the program with the failure's exit code once closed.
    show_start_failure(view_, message);
    // finish reads this to choose the exit code. The return leaves out the database watch and the
    // first page, so the message stays in the view.
    start_failed_ = true;
    return;
  }
  watch_database_file(*this);
  load_first_page(view_, config_);
}

namespace {

// Closing the window ends the loop; `run` then ends the process through `finish`.
void window_destroyed(GtkWidget*, gpointer messenger) {
  // The view is torn down with the window, so the messenger gives up its pointer first.
  static_cast<PageMessenger*>(messenger)->attach(nullptr);
  gtk_main_quit();
}

}  // namespace

void WindowApp::create_window() {
  install_default_window_icon();
  const WindowConfig& settings = config_.window;
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // Registration fails without a session bus, and a window can join only a registered application;
  // the window then stands alone.
  if (g_application_get_is_registered(G_APPLICATION(instance_.application()))) {
    gtk_window_set_application(window_, instance_.application());
  }
  gtk_window_set_title(window_, std::string(settings.title).c_str());
  gtk_window_set_default_size(window_, settings.width, settings.height);
  GdkGeometry limits{};
  limits.min_width = settings.min_width;
  limits.min_height = settings.min_height;
  // Only the minimum size is flagged, so the zeroed rest of `limits` is not read.
  gtk_window_set_geometry_hints(window_, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window_, settings.resizable);
  gtk_window_set_decorated(window_, settings.decorations);
  gtk_window_set_position(window_, settings.center ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);

  // The setup struct is a temporary, but its references lead to members of this object. The view's
  // signal handler keeps the opener's address, which therefore stays valid after this statement.
  view_ = create_web_view({.config = config_, .bridge = *bridge_, .opener = opener(), .automation = automation_});
  // The new view has a floating reference, which the container takes over.
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  messenger_.attach(view_);
  g_signal_connect(window_, "destroy", G_CALLBACK(window_destroyed), &messenger_);
  if (automation_) enable_automation();
  gtk_widget_show_all(GTK_WIDGET(window_));
}

namespace {

// Each request for a view gets the existing one; no second view is made.
WebKitWebView* automation_web_view(WebKitAutomationSession*, gpointer view) {
  return static_cast<WebKitWebView*>(view);
}

void automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, kProductName);
  // Parts the version lacks stay zero: "1.4" gives 1, 4 and 0.
  unsigned major = 0, minor = 0, micro = 0;
  std::sscanf(kAppVersion, "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(info, major, minor, micro);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(automation_web_view), view);
}

// Destroying the window emits "destroy", so the end of a session takes the same path as a window
// closed by hand: window_destroyed, the end of the main loop, finish.
void close_window(WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

}  // namespace

// The WebDriver session drives the window's own view, and ending the session closes it (else
// the driver fails to end the session with "no such window").
void WindowApp::enable_automation() {
  g_signal_connect(webkit_web_view_get_context(view_), "automation-started", G_CALLBACK(automation_started), view_);
  g_signal_connect(view_, "close", G_CALLBACK(close_window), window_);
}

// An unresolvable folder stops the program here, before the setup step can report it.
Result<std::filesystem::path> WindowApp::config_dir() {
  auto dir = resolve_config_dir();
  // stop does not return, so a result that reaches the caller holds a folder.
  if (!dir) stop("could not resolve app config dir: " + dir.error().display());
  return dir;
}

Result<std::filesystem::path> WindowApp::log_dir() { return resolve_log_dir(); }

ChannelResult WindowApp::channel(std::string_view reference) {
  auto id = channel_id_from_reference(reference);
  // A malformed reference goes back as an error text; a valid one gets a new channel object over
  // the shared messenger.
  if (!id) return std::unexpected("invalid channel reference `" + std::string(reference) + "`");
  return std::make_shared<PageChannel>(messenger_, *id);
}

void WindowApp::restart() {
  if (state_) shut_down(*state_);
  // Has to precede the exec: while the id is still held, the fresh start could find it taken and
  // hand over to the process it replaces.
  instance_.release();
  restart_process();
}

void WindowApp::exit(int code) {
  // exit_process skips destructors, so the shutdown has to happen here.
  if (state_) shut_down(*state_);
  exit_process(code);
}

// exit ends the process, so control does not come back to `run`.
void WindowApp::finish() { exit(start_failed_ ? kStopExitCode : 0); }

}  // namespace lumevrin::window
