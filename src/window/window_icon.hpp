#pragma once

namespace lumevrin::window {

// The window icon's size in pixels.
inline constexpr int kIconSize = 32;

// Makes the gem the icon of every window of the process (title bar and task bar).
void install_default_window_icon();

}  // namespace lumevrin::window
