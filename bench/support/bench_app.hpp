#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include "core/app_state.hpp"
#include "core/dispatch/invocation.hpp"
#include "core/dispatch/task_runner.hpp"
#include "core/platform/app_handle.hpp"

namespace lumevrin::bench {

// The application as the commands see it, over one configuration folder, without a window:
// the opener and the notifier do nothing, and no command of the benchmark uses a channel.
class BenchApp final : public AppHandle {
 public:
  explicit BenchApp(std::filesystem::path config_dir);
  ~BenchApp() override;

  AppState* state() override { return state_.get(); }
  void manage(std::unique_ptr<AppState> state) override { state_ = std::move(state); }
  Result<std::filesystem::path> config_dir() override { return config_dir_; }
  Result<std::filesystem::path> log_dir() override { return config_dir_ / "logs"; }
  std::string version() override { return "bench"; }
  Opener& opener() override;
  Notifier& notifier() override;
  ChannelResult channel(std::string_view reference) override;
  [[noreturn]] void restart() override;
  [[noreturn]] void exit(int code) override;

  // The setup step's data path: folder, db_config.json, open with migrations, store.
  Status open();

  // One call as the page makes it: the name and the JSON text of the arguments in, the JSON
  // text of the result (or of the error) out. Throws when the name is no command.
  Reply call(std::string_view name, std::string_view json_arguments);

  // The program's own connection, for statements run beside the commands. Callers hold the
  // `db` lock while they use it, as every command does.
  PoisonLock<sqlite::Connection>& db() { return state_->db; }

 private:
  std::filesystem::path config_dir_;
  std::unique_ptr<AppState> state_;
  TaskRunner tasks_;
};

// The database file the setup step opens for this configuration folder.
std::filesystem::path database_file(const std::filesystem::path& config_dir);

}  // namespace lumevrin::bench
