#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lumevrin::window {

// The checks and conversions of the IPC bridge that do not need the engine, tested apart from it.

// A call is admitted only from a page of the app's own origin ("lumevrin://localhost").
bool is_app_page(std::string_view page_uri);

// One call as the page posts it: the JSON text {"command": <name>, "args": <argument object>};
// a missing "args" is an empty object. Otherwise the text says what is wrong.
struct IpcCall {
  std::string command;
  nlohmann::json arguments;
};
std::expected<IpcCall, std::string> parse_ipc_message(std::string_view text);

// The same JSON text with every character beyond ASCII written as a \u escape (a surrogate pair
// beyond the first plane). The engine copies an ASCII text to the page at memory speed, while any
// other character turns the whole text into a wide string converted character by character; the
// page's JSON.parse reads the escapes back. A malformed UTF-8 sequence becomes U+FFFD. A text
// that is ASCII already is handed back as it is, without a copy.
std::string json_as_ascii(std::string json);

// The page's reference to one of its channels ("__CHANNEL__:<id>").
std::optional<unsigned long> channel_id_from_reference(std::string_view reference);

}  // namespace lumevrin::window
