#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "window/app_config.hpp"

namespace lumevrin::window {

// How the host page spells the places where a fresh nonce goes.
inline constexpr std::string_view kScriptNoncePlaceholder = "__LUMEVRIN_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__LUMEVRIN_STYLE_NONCE__";

// An HTML page ready to serve: its text with every placeholder replaced, and the
// Content-Security-Policy header that admits exactly those nonces and the build's scripts.
struct CompletedPage {
  std::string html;
  std::string policy_header;
};

using NonceSource = std::function<std::string()>;

// A fresh random nonce (128 bits, hex).
std::string random_nonce();

CompletedPage complete_policy(std::string html, std::span<const PolicyDirective> configured,
                              std::span<const std::string_view> script_hashes,
                              const NonceSource& next_nonce = random_nonce);

}  // namespace lumevrin::window
