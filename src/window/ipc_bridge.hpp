#pragma once

#include <string>

#include "core/dispatch/dispatcher.hpp"
#include "window/facilities.hpp"

namespace lumevrin::window {

// Routes the page's calls to the program's dispatch or, for "plugin:" names that the window's
// grant admits, to a facility. The transport that brings the calls is in ipc_messages.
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

  // Routes one admitted call; the answer goes through `respond`, now or later, from any thread:
  // the JSON result, or the JSON error value. A command may send a long list through `pieces`
  // (when given) as it writes it; `respond` keeps it alive.
  void route(const std::string& command, nlohmann::json arguments, bool page_is_local, Responder respond,
             ReplyPieces* pieces = nullptr);

 private:
  Routes routes_;
};

}  // namespace lumevrin::window
