/*
 * Rasterises a fixed polygon by testing the centre of each pixel against its outline and colouring
 * the hits by their distance from the middle. There is no smoothing: a pixel is either opaque or
 * left fully transparent.
 */
#include "window/gem_drawing.hpp"

namespace lumevrin::window {
namespace {

struct Point {
  double x, y;
};

// The gem's outline in its 200 x 200 drawing.
constexpr Point kOutline[] = {{70, 25}, {130, 25}, {185, 80}, {185, 120}, {100, 185}, {15, 120}, {15, 80}};

// Even-odd rule: each edge crossed to the right of the point flips the result. Horizontal edges
// fail the first test, which also keeps the division from meeting zero.
bool inside(Point p) {
  bool in = false;
  constexpr int n = sizeof kOutline / sizeof kOutline[0];
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const Point a = kOutline[i], b = kOutline[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

std::uint8_t mix(int from, int to, double t) { return static_cast<std::uint8_t>(from + (to - from) * t); }

}  // namespace

std::vector<std::uint8_t> draw_gem(int size) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const Point p{(column + 0.5) * 200.0 / size, (row + 0.5) * 200.0 / size};
      if (!inside(p)) continue;
      const double dx = p.x - 100, dy = p.y - 100;
      // Grows with the squared distance: 45 units from the centre gives 2025 / 8100 = 0.25.
      double t = (dx * dx + dy * dy) / (90.0 * 90.0);
      if (t > 1) t = 1;
      std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(row) * size + column) * 4];
      pixel[0] = mix(0x0F, 0x7B, t);
      pixel[1] = mix(0x82, 0x2C, t);
      pixel[2] = mix(0xE0, 0xBF, t);
      pixel[3] = 0xFF;
    }
  }
  return pixels;
}

}  // namespace lumevrin::window
