#pragma once

namespace lumevrin {

inline constexpr const char* kProductName = "Lumevrin";
inline constexpr const char* kAppVersion = "1.2.1";
// Names the per-user configuration and log folders.
inline constexpr const char* kAppIdentifier = "com.lumevrin.lumevrin";

}  // namespace lumevrin
