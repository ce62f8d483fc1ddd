#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "window/embedded_assets.hpp"

namespace lumevrin::window {

// The one window. Every switch not named here keeps GTK's and WebKit's own behaviour.
struct WindowConfig {
  std::string_view label;
  std::string_view url;  // an application path on the app's own origin
  std::string_view title;
  int width;
  int height;
  int min_width;
  int min_height;
  bool resizable;
  bool maximized;
  bool fullscreen;
  bool decorations;
  bool center;
};

// One directive of the security policy and its one source text.
using PolicyDirective = std::pair<std::string_view, std::string_view>;

struct UpdaterConfig {
  std::span<const std::string_view> endpoints;
  std::string_view pubkey;  // Base64 of a minisign public-key file
};

// Everything fixed at build time that the window layer reads: identity, the window, the
// security policy, the updater settings and the embedded assets. Nothing changes it at run time.
struct AppConfig {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
  std::string_view description;
  std::string_view package_identifier;
  std::string_view dev_url;
  WindowConfig window;
  std::span<const PolicyDirective> policy;
  UpdaterConfig updater;
  std::span<const std::string_view> bundle_icons;
  std::span<const EmbeddedAsset> assets;
  std::span<const std::string_view> script_hashes;
};

// Assembles the configuration from the compiled-in constants.
AppConfig build_app_config();

// The app's own origin and the address of its first page.
inline constexpr std::string_view kAppScheme = "lumevrin";
inline constexpr std::string_view kAppOrigin = "lumevrin://localhost";

}  // namespace lumevrin::window
