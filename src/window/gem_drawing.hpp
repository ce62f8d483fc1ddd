#pragma once

#include <cstdint>
#include <vector>

namespace lumevrin::window {

// The gem filled with its blue-to-violet radial gradient, `size` x `size` pixels, RGBA, rows
// top to bottom: the window's icon, and the installed icons at every size. Drawn at run time
// (or by the build's icon tool), not as a constant expression: the compiler is far too slow at
// the larger sizes.
std::vector<std::uint8_t> draw_gem(int size);

}  // namespace lumevrin::window
