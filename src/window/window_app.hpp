#pragma once

#include <memory>
#include <optional>

#include "app/profile.hpp"
#include "core/app_state.hpp"
#include "core/dispatch/dispatcher.hpp"
#include "core/dispatch/task_runner.hpp"
#include "core/platform/app_handle.hpp"
#include "window/app_config.hpp"
#include "window/automation_seams.hpp"
#include "window/desktop_notifier.hpp"
#include "window/gio_opener.hpp"
#include "window/ipc_bridge.hpp"
#include "window/page_channels.hpp"
#include "window/single_instance.hpp"

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace lumevrin::window {

// The running application: the state store, the per-user folders, the facilities and the one
// window. It lives until the process ends, so any thread may hold a reference to it.
class WindowApp final : public AppHandle {
 public:
  // A later start hands over to `instance`: it brings the window forward and stores the
  // profile it was given.
  WindowApp(AppConfig config, bool automation, SingleInstance& instance, StartProfile profile);
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  // Main thread, on the loop's first event: the window "main" and its web view, then the setup
  // step, then the first page. A failed setup step stops the program.
  void start();

  AppState* state() override { return state_.get(); }
  void manage(std::unique_ptr<AppState> state) override { state_ = std::move(state); }
  Result<std::filesystem::path> config_dir() override;
  Result<std::filesystem::path> log_dir() override;
  std::string version() override { return std::string(config_.version); }
  Opener& opener() override;
  Notifier& notifier() override { return notifier_; }
  ChannelResult channel(std::string_view reference) override;
  void spawn_task(std::function<void()> task) override { tasks_.spawn(std::move(task)); }
  [[noreturn]] void restart() override;
  // Shuts the state down (`shut_down`), then ends the process with `code`.
  [[noreturn]] void exit(int code) override;
  // Once the main loop has returned (the window closed, or a signal): ends the process, with
  // the stop's status when the start failed.
  [[noreturn]] void finish();

 private:
  void create_window();
  void enable_automation();

  const AppConfig config_;
  const bool automation_;
  SingleInstance& instance_;
  const StartProfile start_profile_;
  bool start_failed_ = false;
  std::unique_ptr<AppState> state_;
  GioOpener opener_;
  // Stand in for the desktop under --automation.
  RecordingOpener recording_opener_;
  ScriptedDialogs scripted_dialogs_;
  DesktopNotifier notifier_;
  PageMessenger messenger_;
  TaskRunner tasks_;
  Dispatcher dispatcher_;
  std::optional<IpcBridge> bridge_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
};

}  // namespace lumevrin::window
