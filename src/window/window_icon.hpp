#pragma once

#include <array>
#include <cstdint>

namespace lumevrin::window {

inline constexpr int kIconSize = 32;

// The default window icon: 32 x 32 pixels, RGBA, 8 bits per channel, rows top to bottom.
const std::array<std::uint8_t, kIconSize * kIconSize * 4>& window_icon_rgba();

// Makes it the icon of every window of the process (title bar and task bar).
void install_default_window_icon();

}  // namespace lumevrin::window
