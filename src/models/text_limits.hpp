#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Sizes no real user reaches, which keep every page responsive: one oversized value would
// otherwise be read, stored, listed and drawn whole on every visit.
namespace lumevrin::models {

inline constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;          // 1 MB: a name, a note line…
inline constexpr std::size_t kMaxRichTextBytes = std::size_t{10} << 20;     // 10 MB: an action's texts, a note

// "1 MB", "10 MB".
inline std::string size_limit_text(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// The error of a text over `limit`: "text longer than the 1 MB limit".
inline std::string text_too_long(std::size_t limit) { return "text longer than the " + size_limit_text(limit) + " limit"; }

}  // namespace lumevrin::models
