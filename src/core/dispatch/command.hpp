#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/dispatch/arguments.hpp"
#include "core/dispatch/reply.hpp"

namespace lumevrin {

using CommandHandler = std::function<Reply(const CallContext&)>;

enum class CommandMode { Sync, Async };

struct CommandEntry {
  std::string_view name;
  CommandMode mode;
  CommandHandler handler;
};

namespace detail {

template <class Body, class Readers, std::size_t... I>
Reply read_then_call(const CallContext& call, const Body& body, const Readers& readers, std::index_sequence<I...>) {
  std::tuple<std::optional<typename std::tuple_element_t<I, Readers>::value_type>...> values;
  std::optional<std::string> failure;
  // Readers run in parameter order; the first failure is the answer and the rest never run.
  auto read_one = [&](const auto& reader, auto& slot) {
    if (failure) return;
    auto value = reader.read(call);
    if (value) {
      slot.emplace(std::move(*value));
    } else {
      failure = std::move(value.error());
    }
  };
  (read_one(std::get<I>(readers), std::get<I>(values)), ...);
  if (failure) return std::unexpected(std::move(*failure));
  return to_reply(body(std::move(*std::get<I>(values))...));
}

}  // namespace detail

// Builds a command's wrapper from its body and the readers of its parameters, in order.
template <class Body, class... Readers>
CommandEntry command(std::string_view name, CommandMode mode, Body body, Readers... readers) {
  auto handler = [body = std::move(body), readers = std::make_tuple(readers...)](const CallContext& call) {
    return detail::read_then_call(call, body, readers, std::index_sequence_for<Readers...>{});
  };
  return {name, mode, std::move(handler)};
}

// A sync command runs on the thread that hands the call over, in the window the main loop: while
// it runs the window takes no new frame from the engine. An async one runs on a task thread of
// its own (TaskRunner): for a body that waits on the network.
template <class Body, class... Readers>
CommandEntry sync_command(std::string_view name, Body body, Readers... readers) {
  return command(name, CommandMode::Sync, std::move(body), readers...);
}

template <class Body, class... Readers>
CommandEntry async_command(std::string_view name, Body body, Readers... readers) {
  return command(name, CommandMode::Async, std::move(body), readers...);
}

}  // namespace lumevrin
