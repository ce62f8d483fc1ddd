#pragma once

#include <string>
#include <string_view>

#include "window/app_config.hpp"
#include "window/scheme_response.hpp"

typedef struct _WebKitWebContext WebKitWebContext;

namespace lumevrin::window {

struct AssetResponse {
  unsigned status;
  std::string content_type;
  HeaderList headers;
  std::string body;
};

// The answer of the app's origin to one request path: the asset lookup, then, for an HTML
// page, the completed security policy as a header.
AssetResponse serve_asset(const AppConfig& config, std::string_view path);

// Serves the embedded front end on lumevrin://localhost/, decompressing each asset on every
// request.
void register_asset_scheme(WebKitWebContext* context, const AppConfig& config);

}  // namespace lumevrin::window
