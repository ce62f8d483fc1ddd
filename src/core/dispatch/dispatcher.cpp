/*
 * Finds a call's command by name, runs it on the calling thread or in a spawned task according to
 * its mode, and hands the reply to the call's responder. Both ways go through run_handler, so an
 * exception in a handler becomes an ordinary error reply.
 */
#include "core/dispatch/dispatcher.hpp"

#include <exception>
#include <memory>

#include "models/json_text.hpp"

namespace lumevrin {
namespace {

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

CommandTable::CommandTable(std::vector<CommandEntry> entries) : entries_(std::move(entries)) {
  by_name_.reserve(entries_.size());
  // The index is filled once entries_ has its final size, since growing the vector later would
  // leave these pointers dangling.
  for (const auto& entry : entries_) by_name_.emplace(entry.name, &entry);
}

const CommandEntry* CommandTable::find(std::string_view name) const {
  auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second;
}

std::string command_not_found(std::string_view name) {
  return json_string("Command " + std::string(name) + " not found");
}

bool Dispatcher::invoke(Invocation invocation) {
  const CommandEntry* entry = table_.find(invocation.name);
  // The responder has not been called at this point, but the invocation was taken by value, so a
  // caller that moved it in must have kept its own way to answer.
  if (!entry) return false;
  if (entry->mode == CommandMode::Sync) {
    Reply reply = run_handler(*entry, invocation);
    invocation.respond(std::move(reply));
    return true;
  }
  // The task can outlast this call, and the handler's context refers to the invocation, so the
  // task shares ownership of it.
  auto owned = std::make_shared<Invocation>(std::move(invocation));
  tasks_.spawn([entry, owned] {
    Reply reply = run_handler(*entry, *owned);
    owned->respond(std::move(reply));
  });
  return true;
}

}  // namespace lumevrin
