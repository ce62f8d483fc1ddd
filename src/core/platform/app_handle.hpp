#pragma once

#include <filesystem>
#include <functional>
#include <thread>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_error.hpp"
#include "models/expected.hpp"

namespace lumevrin {

struct AppState;

// Opens files and addresses with the system's default handlers.
class Opener {
 public:
  virtual ~Opener() = default;
  virtual Status open_path(const std::filesystem::path& path) = 0;
  virtual Status open_url(std::string_view url) = 0;
};

// Desktop notifications.
class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual Status notify(std::string_view title, std::string_view body) = 0;
};

// A page channel: carries JSON messages to the page that created it, in the order sent.
class Channel {
 public:
  virtual ~Channel() = default;
  virtual Status send(std::string json_message) = 0;
};

// One of the page's channels, or the error text that answers the call that named it.
using ChannelResult = models::Expected<std::shared_ptr<Channel>, std::string>;

// The running application as the back end sees it: the state store, the per-user folders and
// the window framework's facilities. One instance lives for the whole process, so a reference
// may be handed to any thread. The window layer provides the real one; tests provide doubles.
class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // The state store: null until the setup step has stored the state.
  virtual AppState* state() = 0;
  virtual void manage(std::unique_ptr<AppState> state) = 0;

  virtual Result<std::filesystem::path> config_dir() = 0;
  virtual Result<std::filesystem::path> log_dir() = 0;
  virtual std::string version() = 0;

  virtual Opener& opener() = 0;
  virtual Notifier& notifier() = 0;
  // Resolves the page's text reference to one of its channels; the error text is the answer.
  virtual ChannelResult channel(std::string_view reference) = 0;

  // Runs a task on the async worker pool; nothing waits for it.
  virtual void spawn_task(std::function<void()> task) { std::thread(std::move(task)).detach(); }

  // Ends the process and starts the program again. Does not return.
  [[noreturn]] virtual void restart() = 0;
  [[noreturn]] virtual void exit(int code) = 0;
};

}  // namespace lumevrin
