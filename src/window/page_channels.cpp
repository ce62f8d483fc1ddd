#include "window/page_channels.hpp"

#include <webkit2/webkit2.h>

#include "window/transport_names.hpp"

namespace lumevrin::window {

std::string dispatch_script(const std::vector<std::pair<unsigned long, std::string>>& messages) {
  // A message is JSON text, which is also a JavaScript expression.
  std::string script = "(function(){var b=window." + std::string(transport::kBridge) + ";if(!b)return;";
  for (const auto& [id, json] : messages) {
    script += "b." + std::string(transport::kDispatchCall) + "(" + std::to_string(id) + "," + json + ");";
  }
  script += "})();";
  return script;
}

void PageMessenger::attach(WebKitWebView* view) {
  std::lock_guard hold(mutex_);
  view_ = view;
  attached_ = view != nullptr;
  if (!attached_) queue_.clear();
}

Status PageMessenger::post(unsigned long channel_id, std::string json_message) {
  {
    std::lock_guard hold(mutex_);
    if (!attached_) return std::unexpected(AppError::other("the window is closed"));
    queue_.emplace_back(channel_id, std::move(json_message));
    if (flush_scheduled_) return {};
    flush_scheduled_ = true;
  }
  // Always deferred to the loop, even from the main thread: the flush takes the lock.
  g_idle_add_full(G_PRIORITY_DEFAULT, &PageMessenger::flush, this, nullptr);
  return {};
}

std::string PageMessenger::take_script() {
  std::lock_guard hold(mutex_);
  flush_scheduled_ = false;
  if (queue_.empty() || !view_) return {};
  std::vector<std::pair<unsigned long, std::string>> batch;
  batch.swap(queue_);
  return dispatch_script(batch);
}

int PageMessenger::flush(void* self) {
  auto* messenger = static_cast<PageMessenger*>(self);
  const std::string script = messenger->take_script();
  // Only the main thread changes view_, and this runs on it.
  if (!script.empty() && messenger->view_) {
    webkit_web_view_evaluate_javascript(messenger->view_, script.data(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  return G_SOURCE_REMOVE;
}

}  // namespace lumevrin::window
