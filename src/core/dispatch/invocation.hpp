#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "models/expected.hpp"

namespace lumevrin {

class AppHandle;

// One answer to the page: the JSON text of the result, or the JSON text of the error value
// (for this program always a JSON string).
using Reply = models::Expected<std::string, std::string>;

// Hands the answer back to the page. Called exactly once per answered call, possibly from a
// worker thread; the window layer takes it back to its main loop.
using Responder = std::function<void(Reply)>;

// Where a long list goes while its command is still writing it, for a caller that can take it
// so (the page's numbered calls): the page parses one piece while the next is written, and no
// copy of the whole list is ever made. The command writes its rows one after the other and,
// after each whole row, asks whether the rows written since the last piece make a piece: the
// caller decides the pieces' size. A piece is a JSON array of whole rows, in list order; the
// list is the rows of every piece sent, then the rows of the body's result, itself such an
// array. A list shorter than a piece is answered whole, as is every other result. Called on the
// thread that runs the command.
class ReplyPieces {
 public:
  virtual ~ReplyPieces() = default;
  // Whether `bytes` of rows written since the last piece leave now as a piece.
  virtual bool piece_full(std::size_t bytes) const = 0;
  virtual void send(std::string_view rows) = 0;
};

// One call of a named command as the bridge hands it over.
struct Invocation {
  std::string name;
  nlohmann::json arguments = nlohmann::json::object();
  Responder respond;
  AppHandle* app = nullptr;
  // Null: the result is answered whole.
  ReplyPieces* pieces = nullptr;
};

}  // namespace lumevrin
