/*
 * Runs the whole setup step on a local handle, prints the database's path and shuts down. A failed
 * setup goes to standard error and gives exit status 1.
 */
#include "app/headless.hpp"

#include <cstdio>
#include <cstdlib>

#include "app/setup.hpp"
#include "core/app_identity.hpp"
#include "core/app_state.hpp"
#include "core/escaped_controls.hpp"
#include "core/platform/user_dirs.hpp"

namespace lumevrin {
namespace {

// Serves as its own opener and notifier. Those two bases are private, so only `opener()` and
// `notifier()` hand them out. Opening fails with an error, while a notification is dropped and
// reported as done.
class HeadlessApp final : public AppHandle, Opener, Notifier {
 public:
  AppState* state() override { return state_.get(); }
  void manage(std::unique_ptr<AppState> state) override { state_ = std::move(state); }
  Result<std::filesystem::path> config_dir() override { return resolve_config_dir(); }
  Result<std::filesystem::path> log_dir() override { return resolve_log_dir(); }
  std::string version() override { return kAppVersion; }
  Opener& opener() override { return *this; }
  Notifier& notifier() override { return *this; }
  ChannelResult channel(std::string_view) override {
    return std::unexpected(std::string("no page to send to"));
  }
  [[noreturn]] void restart() override { exit(0); }
  [[noreturn]] void exit(int code) override {
    // The state is null when setup failed before `manage()`; there is then nothing to shut down.
    if (state_) shut_down(*state_);
    std::exit(code);
  }
  Status open_path(const std::filesystem::path&) override { return std::unexpected(AppError::other("no opener")); }
  Status open_url(std::string_view) override { return std::unexpected(AppError::other("no opener")); }
  Status notify(std::string_view, std::string_view) override { return {}; }

 private:
  std::unique_ptr<AppState> state_;
};

}  // namespace

int run_headless(int, char**) {
  HeadlessApp app;
  // The profile carries no change, so one already stored stays as it is and the real name only
  // fills an absent one.
  if (auto setup = setup_app(app, services::kReminderInterval, {.real_name = account_real_name()}); !setup) {
    std::fprintf(stderr, "Failed to setup app: error encountered during setup hook: %s\n",
                 escaped_controls(setup.error().display()).c_str());
    return 1;
  }
  std::printf("database: %s\n", escaped_controls(app.state()->db_path.string()).c_str());
  // Comes before `app` goes out of scope, as setup started background work that holds a reference
  // to it.
  shut_down(*app.state());
  return 0;
}

}  // namespace lumevrin
