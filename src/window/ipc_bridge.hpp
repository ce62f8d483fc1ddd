#pragma once

#include <functional>
#include <string>

#include "core/dispatch/dispatcher.hpp"
#include "window/facilities.hpp"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;

namespace lumevrin::window {

// Carries the page's calls (POST ipc://localhost/<command> with the JSON argument object) to the
// program's dispatch or, for "plugin:" names that the window's grant admits, to a facility.
// Answers: status 200 with the JSON result, or another status with the JSON error value.
class IpcBridge {
 public:
  struct Routes {
    AppHandle& app;
    Dispatcher& dispatcher;
    FacilityTable facilities;
    FacilityTable automation;  // empty unless --automation
    std::string window_label;
  };

  explicit IpcBridge(Routes routes) : routes_(std::move(routes)) {}
  IpcBridge(const IpcBridge&) = delete;
  IpcBridge& operator=(const IpcBridge&) = delete;

  void register_on(WebKitWebContext* context);

  // Routes one admitted call; the answer goes through `respond`, now or later.
  void route(const std::string& command, nlohmann::json arguments, bool page_is_local, Responder respond);

 private:
  void handle(WebKitURISchemeRequest* request);

  Routes routes_;
};

}  // namespace lumevrin::window
