#include "window/app_config.hpp"

#include "core/app_identity.hpp"
#include "services/updater/updater_config.hpp"

namespace lumevrin::window {
namespace {

constexpr PolicyDirective kPolicy[] = {
    {"default-src", "'self'"},
    {"connect-src", "ipc: http://ipc.localhost"},
    {"img-src", "'self' data:"},
    {"style-src", "'self' 'unsafe-inline'"},
    // The per-response style nonce makes the engine ignore 'unsafe-inline' in style-src, which
    // would drop the colours and alignment stored in rich text (style attributes). Attributes
    // get their own directive so that inline style elements still need the nonce.
    {"style-src-attr", "'unsafe-inline'"},
};

constexpr std::string_view kBundleIcons[] = {
    "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico",
};

}  // namespace

AppConfig build_app_config() {
  return AppConfig{
      .product_name = kProductName,
      .version = kAppVersion,
      .identifier = kAppIdentifier,
      .description = "CRM desktop application",
      .package_identifier = "lumevrin-crm",
      .dev_url = "http://localhost:1420/",
      .window =
          {
              .label = "main",
              .url = "index.html",
              .title = kProductName,
              .width = 1280,
              .height = 800,
              .min_width = 900,
              .min_height = 600,
              .resizable = true,
              .maximized = false,
              .fullscreen = false,
              .decorations = true,
              .center = false,
          },
      .policy = kPolicy,
      .updater = {.endpoints = updater::kUpdaterEndpoints, .pubkey = updater::kUpdatePublicKey},
      .bundle_icons = kBundleIcons,
      .assets = embedded_assets(),
      .script_hashes = global_script_hashes(),
  };
}

}  // namespace lumevrin::window
