/*
 * Sends each call one of three ways by its name: an admitted facility, an automation command, or
 * the program's dispatcher.
 */
#include "window/ipc_bridge.hpp"

#include "models/json_text.hpp"
#include "window/permissions.hpp"

namespace lumevrin::window {

void IpcBridge::route(const std::string& command, nlohmann::json arguments, bool page_is_local,
                      Responder respond, ReplyPieces* pieces) {
  if (command.starts_with("plugin:")) {
    // Admission is checked before the lookup, so a refused name gets the refusal whether or not a
    // facility has it.
    if (!facility_call_admitted(command, routes_.window_label, page_is_local)) {
      return respond(std::unexpected(json_string(acl_refusal(command))));
    }
    auto facility = routes_.facilities.find(command);
    if (facility == routes_.facilities.end()) return respond(std::unexpected(command_not_found(command)));
    return facility->second(arguments, std::move(respond));
  }
  // Looked up before the dispatcher, so an automation command wins over a dispatcher command of
  // the same name.
  if (auto hook = routes_.automation.find(command); hook != routes_.automation.end()) {
    return hook->second(arguments, std::move(respond));
  }
  // Copied first because the invocation takes the responder.
  Responder not_found = respond;
  Invocation invocation{command, std::move(arguments), std::move(respond), &routes_.app, pieces};
  if (!routes_.dispatcher.invoke(std::move(invocation))) not_found(std::unexpected(command_not_found(command)));
}

}  // namespace lumevrin::window
