#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/app_handle.hpp"

typedef struct _WebKitWebView WebKitWebView;

namespace lumevrin::window {

// Carries channel messages from any thread to the page. Messages wait in one queue and the
// main loop delivers everything queued so far through one evaluation of the page's dispatcher,
// so the page receives them in the order they were sent, whichever threads sent them.
class PageMessenger {
 public:
  PageMessenger() = default;
  PageMessenger(const PageMessenger&) = delete;
  PageMessenger& operator=(const PageMessenger&) = delete;

  // Main thread: the view that receives the messages; null once the window has gone.
  void attach(WebKitWebView* view);

  // Any thread.
  Status post(unsigned long channel_id, std::string json_message);

 private:
  static int flush(void* self);
  std::string take_script();

  std::mutex mutex_;
  std::vector<std::pair<unsigned long, std::string>> queue_;
  bool flush_scheduled_ = false;
  bool attached_ = false;
  WebKitWebView* view_ = nullptr;  // main thread only
};

class PageChannel final : public Channel {
 public:
  PageChannel(PageMessenger& messenger, unsigned long id) : messenger_(messenger), id_(id) {}
  Status send(std::string json_message) override { return messenger_.post(id_, std::move(json_message)); }

 private:
  PageMessenger& messenger_;
  unsigned long id_;
};

// The script that hands a batch of messages to the page's bridge object.
std::string dispatch_script(const std::vector<std::pair<unsigned long, std::string>>& messages);

}  // namespace lumevrin::window
