#pragma once

#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace lumevrin::window {

class IpcBridge;

// The name under which the page finds the bridge: window.webkit.messageHandlers.<name>.
inline constexpr const char* kIpcMessageHandler = "ipc";

// Carries the page's calls as script messages with a reply. The page posts one text, the JSON
// object {"command", "args"}; the reply is the JSON result as text, or a rejection whose message
// is the JSON error value. A large result of a call the page numbered reaches the page as a
// script run ahead of the answer "#<id>:<scripts>" (piece_script, value_script). Calls are
// admitted from the app's own page only, and only as text: anything else is refused unread.
void register_ipc_messages(WebKitWebView* view, IpcBridge& bridge);

// The script the layer places in every frame before the page's own: a message that is not text
// (a Blob, FormData, a stream, ...) is refused in the page, since the engine drops a value it
// cannot copy without ever answering it.
std::string ipc_guard_script();

}  // namespace lumevrin::window
