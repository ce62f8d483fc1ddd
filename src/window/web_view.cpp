#include "window/web_view.hpp"

#include <webkit2/webkit2.h>

#include <string>

#include "core/platform/app_handle.hpp"
#include "core/platform/user_dirs.hpp"
#include "window/asset_scheme.hpp"
#include "window/gobject_ref.hpp"
#include "window/ipc_bridge.hpp"
#include "window/ipc_messages.hpp"
#include "window/ipc_request.hpp"
#include "window/permissions.hpp"
#include "window/start_failure_page.hpp"

namespace lumevrin::window {
namespace {

// Local storage (language and view choices) lives under the user's data folder, so that it
// survives a restart and follows XDG_DATA_HOME in tests.
GObjectRef<WebKitWebsiteDataManager> website_data_manager() {
  auto data_dir = resolve_data_dir();
  auto cache_dir = resolve_cache_dir();
  if (!data_dir || !cache_dir) {
    return GObjectRef<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new_ephemeral());
  }
  const std::string data = (*data_dir / "webview").string();
  const std::string cache = (*cache_dir / "webview").string();
  return GObjectRef<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
}

gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                       gpointer opener_pointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A second window is never opened; the opener's link script has taken the links it wants.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (uri && is_app_page(uri)) return FALSE;
  // Leaving the app's origin: a clicked web, mail or telephone link goes to the default
  // application, anything else goes nowhere.
  if (uri && webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
      webkit_navigation_action_is_user_gesture(action) && opener_url_allowed(uri)) {
    // A navigation answers nobody: a link the desktop cannot open is dropped.
    (void)static_cast<Opener*>(opener_pointer)->open_url(uri);
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// The page draws tables and forms: composited layers on the GPU give it nothing and cost much of
// the engine's idle memory and of the start-up (bench/run.sh --startup). WebGL, media, the page
// cache and the resource cache cost neither, so they keep the engine's defaults.
void lean_settings(WebKitSettings* settings) {
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace

WebKitWebView* create_web_view(const WebViewSetup& setup) {
  auto data_manager = website_data_manager();
  auto context = GObjectRef<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(data_manager.get()));

  // Secure: local storage and history routing work. CORS-enabled: the page's module script is
  // fetched in CORS mode. The page's calls do not travel over a scheme: they are script messages
  // (ipc_messages).
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context.get());
  webkit_security_manager_register_uri_scheme_as_secure(security, std::string(kAppScheme).c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(kAppScheme).c_str());
  register_asset_scheme(context.get(), setup.config);

  // Clicks on web, mail and telephone links that ask for a new window are sent to the opener by
  // the page itself; navigations away from the app's origin are caught below.
  if (setup.automation) webkit_web_context_set_automation_allowed(context.get(), TRUE);

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "is-controlled-by-automation",
                                            setup.automation ? TRUE : FALSE, nullptr));
  lean_settings(webkit_web_view_get_settings(view));
  register_ipc_messages(view, setup.bridge);
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), &setup.opener);
  g_signal_connect(view, "create", G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* {
                     return nullptr;
                   }),
                   nullptr);
  return view;
}

void show_start_failure(WebKitWebView* view, std::string_view message) {
  webkit_web_view_load_html(view, start_failure_html(message).c_str(),
                            (std::string(kAppOrigin) + "/start-failure").c_str());
}

void load_first_page(WebKitWebView* view, const AppConfig& config) {
  const std::string uri = std::string(kAppOrigin) + "/" + std::string(config.window.url);
  webkit_web_view_load_uri(view, uri.c_str());
}

}  // namespace lumevrin::window
