/*
 * Stands in for the native dialogs and the opener in automated runs, keeping a JSON record of what
 * was asked.
 */
#include "window/automation_seams.hpp"

namespace lumevrin::window {

using nlohmann::json;

void ScriptedDialogs::queue(const json& answers) {
  if (!answers.is_array()) return;
  for (const auto& answer : answers) answers_.push_back(answer);
}

json ScriptedDialogs::answer(std::string_view kind, const json& options) {
  // Recorded before the queue is checked, so a dialog that finds no answer still shows up in
  // calls().
  calls_.push_back({{"kind", kind}, {"options", options}});
  if (answers_.empty()) return nullptr;
  json next = std::move(answers_.front());
  answers_.pop_front();
  return next;
}

Status RecordingOpener::open_path(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  opened_.push_back({{"kind", "path"}, {"target", path.string()}});
  return {};
}

Status RecordingOpener::open_url(std::string_view url) {
  std::lock_guard lock(mutex_);
  opened_.push_back({{"kind", "url"}, {"target", url}});
  return {};
}

json RecordingOpener::opened() const {
  // The returned copy is made while the lock is still held.
  std::lock_guard lock(mutex_);
  return opened_;
}

}  // namespace lumevrin::window
