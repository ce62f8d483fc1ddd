/*
 * Lets the benchmark run the page's commands in-process, with no window. `open()` runs the setup's
 * data path, which hands the opened state back through `manage()`; `call()` then sends one parsed
 * invocation through the same table the page's calls use. `state_` is null until `open()` has
 * succeeded, so `db()` must not be used before that.
 */
#include "support/bench_app.hpp"

#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/command_table.hpp"
#include "app/setup.hpp"
#include "core/db_config.hpp"
#include "core/dispatch/dispatcher.hpp"

namespace lumevrin::bench {
namespace {

class SilentOpener final : public Opener {
 public:
  Status open_path(const std::filesystem::path&) override { return {}; }
  Status open_url(std::string_view) override { return {}; }
};

class SilentNotifier final : public Notifier {
 public:
  Status notify(std::string_view, std::string_view) override { return {}; }
};

SilentOpener silent_opener;
SilentNotifier silent_notifier;

}  // namespace

BenchApp::BenchApp(std::filesystem::path config_dir) : config_dir_(std::move(config_dir)) {}

// Joins in the body, while `state_` and `config_dir_` still exist, so a task that uses them ends
// before they are destroyed.
BenchApp::~BenchApp() { tasks_.join_all(); }

Opener& BenchApp::opener() { return silent_opener; }
Notifier& BenchApp::notifier() { return silent_notifier; }

ChannelResult BenchApp::channel(std::string_view) {
  return std::unexpected(std::string("the benchmark opens no channel"));
}

// Declared `[[noreturn]]`, so it leaves by an exception: the process is not replaced.
void BenchApp::restart() { throw std::logic_error("restart requested"); }
void BenchApp::exit(int code) { std::exit(code); }

Status BenchApp::open() { return setup_state(*this); }

Reply BenchApp::call(std::string_view name, std::string_view json_arguments) {
  Invocation invocation;
  invocation.name = std::string(name);
  // Malformed or empty text throws nlohmann's parse error here, before anything is dispatched.
  invocation.arguments = nlohmann::json::parse(json_arguments);
  invocation.app = this;
  // A placeholder: the `answered` check below throws before it could reach the caller.
  Reply answer = std::unexpected(std::string("no answer"));
  bool answered = false;
  // Every command the benchmark calls is synchronous: the dispatcher answers before it returns.
  invocation.respond = [&answer, &answered](Reply reply) {
    answer = std::move(reply);
    answered = true;
  };
  Dispatcher dispatcher(command_table(), tasks_);
  if (!dispatcher.invoke(std::move(invocation))) throw std::runtime_error("no command " + std::string(name));
  if (!answered) throw std::runtime_error(std::string(name) + " answered later: not a synchronous command");
  return answer;
}

std::filesystem::path database_file(const std::filesystem::path& config_dir) {
  auto chosen = choose_database_path(config_dir);
  if (!chosen) throw std::runtime_error(chosen.error().display());
  return std::move(*chosen);
}

}  // namespace lumevrin::bench
