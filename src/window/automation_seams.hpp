#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/platform/app_handle.hpp"

namespace lumevrin::window {

// Under --automation, the native file dialogs are answered by the test: it queues the answers
// (a path, a list of paths, or null for a cancel) and reads back the options each dialog was
// asked with. A dialog with no queued answer is cancelled, so a test never hangs on a window
// it cannot see. Main thread only.
class ScriptedDialogs {
 public:
  void queue(const nlohmann::json& answers);
  // The next answer for a dialog of `kind` ("open", "save", "message") asked with `options`.
  nlohmann::json answer(std::string_view kind, const nlohmann::json& options);
  nlohmann::json calls() const { return calls_; }

 private:
  std::deque<nlohmann::json> answers_;
  nlohmann::json calls_ = nlohmann::json::array();
};

// Under --automation, the opener records what it was handed instead of starting another
// program. Called from the main loop and from command threads.
class RecordingOpener final : public Opener {
 public:
  Status open_path(const std::filesystem::path& path) override;
  Status open_url(std::string_view url) override;
  nlohmann::json opened() const;

 private:
  mutable std::mutex mutex_;
  nlohmann::json opened_ = nlohmann::json::array();
};

}  // namespace lumevrin::window
