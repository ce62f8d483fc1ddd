#pragma once

#include <string_view>

namespace lumevrin::updater {

// The self-update facility's settings, fixed at build time. The window layer's application
// configuration refers to these so that the back end does not depend on the window.

// The feed asked for the latest release.
inline constexpr std::string_view kUpdaterEndpoints[] = {
    "https://updates.lumevrin.com/api/lumevrin/updater/latest.json",
};

// Base64 of the minisign public-key file (comment line and key line, each ended by a line
// feed). Only the maker holds the secret half: it signs every release outside this repository.
inline constexpr std::string_view kUpdatePublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgMjg3ODI1NjgyREE4OEFCNApSV1MwaXFndGFDVjRLTVpMazNp"
    "NFY2Sk1HTG9ndmxRRFpHN2lOQ3JKRmJMT0Jyb2FCbjE4cDN5VQo=";
static_assert(kUpdatePublicKey.size() == 152);

// The feed's platform key for this build.
#if defined(__x86_64__)
inline constexpr std::string_view kUpdateTarget = "linux-x86_64";
#elif defined(__aarch64__)
inline constexpr std::string_view kUpdateTarget = "linux-aarch64";
#elif defined(__i386__)
inline constexpr std::string_view kUpdateTarget = "linux-i686";
#elif defined(__arm__)
inline constexpr std::string_view kUpdateTarget = "linux-armv7";
#else
inline constexpr std::string_view kUpdateTarget = {};  // refused when the updater is built
#endif

}  // namespace lumevrin::updater
