#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include "models/expected.hpp"

namespace lumevrin::window {

// The checks and conversions of the IPC bridge that do not need the engine, tested apart from it.

// A call is admitted only from a page of the app's own origin ("lumevrin://localhost").
bool is_app_page(std::string_view page_uri);

// One call as the page posts it: the JSON text {"command": <name>, "args": <argument object>};
// a missing "args" is an empty object. The page's command client adds "delivery", a number of
// its own (an integer from 1 to kMaxPageDelivery) under which a large result may reach its
// bridge (reply_script), so it can tell whose the pieces of a list are while they come; a call
// without one is answered with text. Otherwise the text says what is wrong.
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
// page's JSON.parse reads the escapes back. A malformed UTF-8 sequence becomes U+FFFD. A text
// that is ASCII already is handed back as it is, without a copy.
std::string json_as_ascii(std::string json);
// The same, appended to `out`.
void append_json_as_ascii(std::string& out, std::string_view json);

// A large reply reaches the page as a script the layer runs in it, the call
// __LUMEVRIN_IPC__.deliver([<id>,<JSON text>]); the message's own reply then says only "#<id>"
// and the page's client takes the value from its bridge. The engine reads the argument of such a
// call with its JSON parser straight from the script, so the text is copied to the page once and
// parsed once, instead of travelling as a string value and being parsed after. The script is
// made only for a text (ASCII, from json_as_ascii) at least kScriptReplyMinBytes long that means
// the same as a script literal as it does as JSON: a "__proto__" key would set an object's
// prototype there, so a text that holds that name, or an ASCII character written as an escape
// (which could spell it), stays text.
inline constexpr std::size_t kScriptReplyMinBytes = 64 * 1024;
std::optional<std::string> reply_script(std::uint64_t id, std::string_view ascii_json);
std::string reply_marker(std::uint64_t id);

// A list that comes in pieces (ReplyPieces) goes the same way, piece by piece: the rows of each
// (as json_as_ascii writes them), __LUMEVRIN_IPC__.part([<id>,[<rows>]]), appended to the list the page's bridge holds under that
// id. A piece is the array's text from its opening bracket or a comma on, the last one up to its
// closing bracket (`last`); its rows are the text between. Nothing when the piece holds no row
// or its rows must stay text (as above). When a call ends without its list, the bridge drops
// what it holds: __LUMEVRIN_IPC__.drop(<id>).
std::optional<std::string> reply_part_script(std::uint64_t id, std::string_view piece, bool last);
std::string reply_drop_script(std::uint64_t id);

// The page's reference to one of its channels ("__CHANNEL__:<id>").
std::optional<unsigned long> channel_id_from_reference(std::string_view reference);

}  // namespace lumevrin::window
