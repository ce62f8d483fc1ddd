#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lumevrin {

class AppHandle;

// One answer to the page: the JSON text of the result, or the JSON text of the error value
// (for this program always a JSON string).
using Reply = std::expected<std::string, std::string>;

// Hands the answer back to the page. Called exactly once per answered call, possibly from a
// worker thread; the window layer takes it back to its main loop.
using Responder = std::function<void(Reply)>;

// Takes the text a command that writes a long JSON array has written so far, before it is done,
// so the caller can pass it on at once: the pieces and then the reply, put end to end, are the
// whole result. Called on the command's thread, during the call; pieces of a call that fails are
// void. Only the window layer gives one.
using ReplyPieces = std::function<void(std::string_view piece)>;

// One call of a named command as the bridge hands it over.
struct Invocation {
  std::string name;
  nlohmann::json arguments = nlohmann::json::object();
  // Set when the call carried raw bytes instead of JSON arguments.
  bool raw_bytes = false;
  Responder respond;
  AppHandle* app = nullptr;
  ReplyPieces pieces;
};

}  // namespace lumevrin
