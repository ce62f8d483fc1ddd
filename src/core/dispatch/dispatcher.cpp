#include "core/dispatch/dispatcher.hpp"

#include <exception>
#include <memory>
#include <unordered_map>

#include "core/json_text.hpp"

namespace lumevrin {
namespace {

const CommandEntry* find_command(std::string_view name) {
  static const auto index = [] {
    std::unordered_map<std::string_view, const CommandEntry*> by_name;
    for (const auto& entry : command_table()) by_name.emplace(entry.name, &entry);
    return by_name;
  }();
  auto found = index.find(name);
  return found == index.end() ? nullptr : found->second;
}

// A command must never take the process down: an exception that escapes a body is answered
// as a failure (any lock it held is poisoned by then).
Reply run_handler(const CommandEntry& entry, const Invocation& invocation) {
  try {
    return entry.handler(CallContext{entry.name, invocation});
  } catch (const std::exception& error) {
    return std::unexpected(json_string(std::string("command ") + std::string(entry.name) + " failed: " + error.what()));
  } catch (...) {
    return std::unexpected(json_string(std::string("command ") + std::string(entry.name) + " failed"));
  }
}

}  // namespace

std::string command_not_found(std::string_view name) {
  return json_string("Command " + std::string(name) + " not found");
}

bool Dispatcher::invoke(Invocation invocation) {
  const CommandEntry* entry = find_command(invocation.name);
  if (!entry) return false;
  if (entry->mode == CommandMode::Sync) {
    Reply reply = run_handler(*entry, invocation);
    invocation.respond(std::move(reply));
    return true;
  }
  auto owned = std::make_shared<Invocation>(std::move(invocation));
  tasks_.spawn([entry, owned] {
    Reply reply = run_handler(*entry, *owned);
    owned->respond(std::move(reply));
  });
  return true;
}

}  // namespace lumevrin
