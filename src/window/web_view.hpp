#pragma once

#include <string_view>

#include "window/app_config.hpp"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _GtkWidget GtkWidget;

namespace lumevrin {
class Opener;
}

namespace lumevrin::window {

class IpcBridge;

struct WebViewSetup {
  const AppConfig& config;
  IpcBridge& bridge;
  Opener& opener;
  bool automation;
};

// The web context (storage under the user's data folder, the app and IPC schemes) and the one
// web view, which never leaves the app's origin and never opens a second window.
WebKitWebView* create_web_view(const WebViewSetup& setup);

// In place of the page, when the start failed: what failed, in the window, where the user looks.
void show_start_failure(WebKitWebView* view, std::string_view message);

// The first page of the window: lumevrin://localhost/<url of the window configuration>.
void load_first_page(WebKitWebView* view, const AppConfig& config);

}  // namespace lumevrin::window
