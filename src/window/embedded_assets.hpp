#pragma once

#include <span>
#include <string_view>

namespace lumevrin::window {

// One front-end file as compiled into the program: its absolute path and its bytes as one
// Brotli stream.
struct EmbeddedAsset {
  std::string_view path;
  std::span<const unsigned char> brotli;
};

// Generated at build time from frontend/dist (or from a placeholder page when it is missing).
std::span<const EmbeddedAsset> embedded_assets();
// The policy source expressions ('sha256-…') of every script of the build, for every page.
std::span<const std::string_view> global_script_hashes();

}  // namespace lumevrin::window
