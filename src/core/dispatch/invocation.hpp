#pragma once

#include <functional>
#include <string>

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

// One call of a named command as the bridge hands it over.
struct Invocation {
  std::string name;
  nlohmann::json arguments = nlohmann::json::object();
  Responder respond;
  AppHandle* app = nullptr;
};

}  // namespace lumevrin
