#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include "models/expected.hpp"

namespace lumevrin::window {

// The checks and conversions of the IPC bridge that do not need the engine, tested apart from it.

// A call is admitted only from a page of the app's own origin ("lumevrin://localhost").
bool is_app_page(std::string_view page_uri);

// One call as the page posts it: the JSON text {"command": <name>, "args": <argument object>};
// a missing "args" is an empty object. The page's command client adds "delivery", a number it
// registered for the call (an integer from 1 to kMaxPageDelivery), under which a large result
// may reach it ahead of the answer (piece_script, value_script); a call without one is answered with text.
// Otherwise the text says what is wrong.
inline constexpr std::uint64_t kMaxPageDelivery = 999'999'999'999'999;
struct IpcCall {
  std::string command;
  nlohmann::json arguments;
  std::optional<std::uint64_t> delivery;
};
models::Expected<IpcCall, std::string> parse_ipc_message(std::string_view text);

// The same JSON text with every character beyond ASCII written as a \u escape (a surrogate pair
// beyond the first plane). The engine copies an ASCII text to the page at memory speed, while any
// other character turns the whole text into a wide string converted character by character; the
// page's JSON.parse reads the escapes back. Each malformed piece of UTF-8 (the longest start of a
// sequence, or a stray byte) becomes U+FFFD. A text that is ASCII already is handed back as it
// is, without a copy.
std::string json_as_ascii(std::string json);
// The same, appended to `out`.
void append_json_as_ascii(std::string& out, std::string_view json);

// A large result reaches the page as scripts the layer composes and runs in it, ahead of the
// message's own answer "#<id>:<number of scripts>" (reply_marker); the page's client takes the
// result from its bridge once that many scripts came. The engine reads the argument of such a
// script with its JSON parser straight from the script, so the text is copied to the page once
// and parsed once; as an answer's text it is converted on both sides and parsed after. A script
// is made only around a value checked here to be one complete JSON value with no member named
// "__proto__" (a script literal would set the object's prototype with it); otherwise there is
// none.
//
// A whole result of at least kScriptReplyMinBytes (ASCII, from json_as_ascii) goes as
// __LUMEVRIN_IPC__.deliver([<id>,<value>]).
inline constexpr std::size_t kScriptReplyMinBytes = 64 * 1024;
std::optional<std::string> value_script(std::uint64_t id, std::string_view ascii_json);
// A whole result that is an object holding a long list (a member array of twice kPieceBytes or
// more, the dashboard's overdue actions, say) goes as the pieces of that list, each
// __LUMEVRIN_IPC__.part([<id>,[<rows>],<member's name>]), then the object, its member holding the
// rows after the last piece, as one deliver script: the page parses the list one piece per task
// and puts it back together. Any other whole result goes as value_script makes it; nothing when
// that gives nothing, or when any of the scripts fails its check.
std::optional<std::vector<std::string>> value_scripts(std::uint64_t id, std::string_view ascii_json);
// A piece of a list (ReplyPieces: a JSON array of whole rows, UTF-8, written here as ASCII) goes
// as __LUMEVRIN_IPC__.part([<id>,[<rows>]]), one script per piece: the page parses one piece per
// task and appends its rows.
std::optional<std::string> piece_script(std::uint64_t id, std::string_view rows);
std::string reply_marker(std::uint64_t id, std::size_t scripts);

// The page's reference to one of its channels ("__CHANNEL__:<id>").
std::optional<unsigned long> channel_id_from_reference(std::string_view reference);

}  // namespace lumevrin::window
