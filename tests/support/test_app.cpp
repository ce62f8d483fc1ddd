/*
 * Runs commands through the real command table and Dispatcher, with recording objects in place of
 * the opener, notifier and page channels. open() lets setup_state build the AppState, which comes
 * back through manage(); commands that use the state need that call first. call() turns the
 * dispatcher's callback into a blocking answer, and ok() and fails() unwrap it for assertions.
 */
#include "support/test_app.hpp"

#include <future>
#include <stdexcept>

#include <gtest/gtest.h>

#include "app/command_table.hpp"
#include "app/setup.hpp"

namespace lumevrin::testing {

Status RecordingOpener::open_path(const std::filesystem::path& path) {
  // A refused request is not recorded, so `opened` lists only those that succeeded.
  if (fail_with) return std::unexpected(*fail_with);
  opened.push_back(path.string());
  return {};
}

Status RecordingOpener::open_url(std::string_view url) {
  if (fail_with) return std::unexpected(*fail_with);
  opened.emplace_back(url);
  return {};
}

Status RecordingNotifier::notify(std::string_view title, std::string_view body) {
  // Tasks may notify from other threads while a command does the same.
  std::lock_guard hold(mutex);
  shown.emplace_back(title, body);
  return {};
}

Status RecordingChannel::send(std::string json_message) {
  std::lock_guard hold(mutex);
  messages.push_back(std::move(json_message));
  return {};
}

TestApp::TestApp() : TestApp(std::filesystem::path()) {}

// root_ is declared before both paths, so the folder exists by the time they are derived from it.
TestApp::TestApp(std::filesystem::path config_dir)
    : config_dir_(config_dir.empty() ? root_ / "config" : std::move(config_dir)), log_dir_(root_ / "logs") {}

ChannelResult TestApp::channel(std::string_view reference) {
  if (!reference.starts_with("__CHANNEL__:")) {
    return std::unexpected("invalid channel reference `" + std::string(reference) + "`");
  }
  // Each accepted reference replaces last_channel; shared ownership keeps its messages readable
  // after the command lets go.
  last_channel = std::make_shared<RecordingChannel>();
  return last_channel;
}

void TestApp::restart() { throw std::logic_error("restart requested"); }
void TestApp::exit(int) { throw std::logic_error("exit requested"); }

AppState& TestApp::open() {
  auto stored = setup_state(*this);
  if (!stored) {
    ADD_FAILURE() << "setup failed: " << stored.error().display();
    // No state can be returned by reference here, so the test is stopped as well as failed.
    throw std::runtime_error(stored.error().display());
  }
  return *state_;
}

Reply TestApp::call(std::string_view name, std::string_view json_arguments) {
  Invocation invocation;
  invocation.name = std::string(name);
  invocation.arguments = nlohmann::json::parse(json_arguments);
  return call(name, invocation.arguments);
}

Reply TestApp::call(std::string_view name, const nlohmann::json& arguments, ReplyPieces* pieces) {
  std::promise<Reply> answer;
  auto future = answer.get_future();
  Invocation invocation;
  invocation.name = std::string(name);
  invocation.arguments = arguments;
  invocation.app = this;
  invocation.pieces = pieces;
  // A promise can only be moved; sharing it makes the callback copyable.
  auto shared_answer = std::make_shared<std::promise<Reply>>(std::move(answer));
  invocation.respond = [shared_answer](Reply reply) { shared_answer->set_value(std::move(reply)); };
  Dispatcher dispatcher(command_table(), tasks);
  // An unknown name is answered here, without waiting on the future.
  if (!dispatcher.invoke(std::move(invocation))) return std::unexpected(command_not_found(name));
  return future.get();
}

nlohmann::json TestApp::ok(std::string_view name, const nlohmann::json& arguments) {
  Reply reply = call(name, arguments);
  if (!reply) {
    ADD_FAILURE() << name << " failed: " << reply.error();
    // The caller receives JSON null after the recorded failure.
    return nullptr;
  }
  return nlohmann::json::parse(*reply);
}

std::string TestApp::fails(std::string_view name, const nlohmann::json& arguments) {
  Reply reply = call(name, arguments);
  if (reply) {
    ADD_FAILURE() << name << " succeeded: " << *reply;
    return {};
  }
  // The error is itself a JSON string, so parsing removes its quotes and escapes.
  return nlohmann::json::parse(reply.error()).get<std::string>();
}

}  // namespace lumevrin::testing
