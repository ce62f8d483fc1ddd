/*
 * Answers WebKit's requests on the app's own scheme from the embedded assets. WebKit calls serve
 * with the AppConfig given at registration; serve turns away addresses that are not app pages,
 * lets serve_asset build the answer and passes it to finish_request.
 */
#include "window/asset_scheme.hpp"

#include <webkit2/webkit2.h>

#include "window/asset_lookup.hpp"
#include "window/content_policy.hpp"
#include "window/ipc_request.hpp"

namespace lumevrin::window {
namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& config = *static_cast<const AppConfig*>(data);
  if (!is_app_page(webkit_uri_scheme_request_get_uri(request))) {
    finish_request(request, 404, "text/plain", {}, "not found");
    return;
  }
  auto response = serve_asset(config, webkit_uri_scheme_request_get_path(request));
  finish_request(request, response.status, response.content_type, response.headers, std::move(response.body));
}

}  // namespace

AssetResponse serve_asset(const AppConfig& config, std::string_view path) {
  auto asset = lookup_asset(config.assets, path);
  if (!asset) return {404, "text/plain", {}, "not found"};
  HeaderList headers;
  // The policy is completed anew for each response, because the nonces written into the page must
  // match the ones in its own header.
  if (asset->content_type == "text/html") {
    auto page = complete_policy(std::move(asset->bytes), config.policy, config.script_hashes);
    asset->bytes = std::move(page.html);
    headers.emplace_back("Content-Security-Policy", std::move(page.policy_header));
  }
  return {200, std::move(asset->content_type), std::move(headers), std::move(asset->bytes)};
}

// WebKit keeps the bare pointer and gets no destroy notify, so config must outlive the context.
// The const_cast only fits gpointer; serve reads it as const again.
void register_asset_scheme(WebKitWebContext* context, const AppConfig& config) {
  webkit_web_context_register_uri_scheme(context, std::string(kAppScheme).c_str(), serve,
                                         const_cast<AppConfig*>(&config), nullptr);
}

}  // namespace lumevrin::window
