#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app_state.hpp"
#include "core/dispatch/dispatcher.hpp"
#include "core/platform/app_handle.hpp"
#include "support/temp_dir.hpp"

namespace lumevrin::testing {

// Records what the program asked the opener and the notifier to do.
class RecordingOpener final : public Opener {
 public:
  Status open_path(const std::filesystem::path& path) override;
  Status open_url(std::string_view url) override;
  std::vector<std::string> opened;
  std::optional<AppError> fail_with;
};

class RecordingNotifier final : public Notifier {
 public:
  Status notify(std::string_view title, std::string_view body) override;
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> shown;
};

// Messages a command sent on a page channel, in order.
class RecordingChannel final : public Channel {
 public:
  Status send(std::string json_message) override;
  std::mutex mutex;
  std::vector<std::string> messages;
};

// The application as the commands see it, over folders of its own in a temporary folder.
class TestApp final : public AppHandle {
 public:
  TestApp();
  explicit TestApp(std::filesystem::path config_dir);

  AppState* state() override { return state_.get(); }
  void manage(std::unique_ptr<AppState> state) override { state_ = std::move(state); }
  Result<std::filesystem::path> config_dir() override { return config_dir_; }
  Result<std::filesystem::path> log_dir() override { return log_dir_; }
  std::string version() override { return "1.2.1"; }
  Opener& opener() override { return opener_; }
  Notifier& notifier() override { return notifier_; }
  ChannelResult channel(std::string_view reference) override;
  // Tasks run on this fixture's own runner, so none outlives the test.
  void spawn_task(std::function<void()> task) override { tasks.spawn(std::move(task)); }
  [[noreturn]] void restart() override;
  [[noreturn]] void exit(int code) override;

  // Runs the setup step's data path (folder, db_config.json, open, store) and fails the test
  // on error.
  AppState& open();
  // Calls a command through the dispatch, as the page does, and waits for its answer; a long
  // list may come through `pieces` first.
  Reply call(std::string_view name, std::string_view json_arguments = "{}");
  Reply call(std::string_view name, const nlohmann::json& arguments, ReplyPieces* pieces = nullptr);
  // As call(), expecting success; answers the parsed result.
  nlohmann::json ok(std::string_view name, const nlohmann::json& arguments = nlohmann::json::object());
  // As call(), expecting failure; answers the error text.
  std::string fails(std::string_view name, const nlohmann::json& arguments = nlohmann::json::object());

  const std::filesystem::path& root() const { return root_.path(); }
  RecordingOpener& recording_opener() { return opener_; }
  RecordingNotifier& recording_notifier() { return notifier_; }
  std::shared_ptr<RecordingChannel> last_channel;

 private:
  TempDir root_;
  std::filesystem::path config_dir_;
  std::filesystem::path log_dir_;
  std::unique_ptr<AppState> state_;
  RecordingOpener opener_;
  RecordingNotifier notifier_;

 public:
  // Last, so that it is destroyed first: running tasks are joined while the state they use lives.
  TaskRunner tasks;
};

}  // namespace lumevrin::testing
