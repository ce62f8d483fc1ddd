#pragma once

#include <array>
#include <cstdint>

namespace lumevrin::window {
namespace gem_detail {

struct Point {
  double x, y;
};

// The gem's outline in its 200 x 200 drawing.
constexpr Point kOutline[] = {{70, 25}, {130, 25}, {185, 80}, {185, 120}, {100, 185}, {15, 120}, {15, 80}};

constexpr bool inside(Point p) {
  bool in = false;
  constexpr int n = sizeof kOutline / sizeof kOutline[0];
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const Point a = kOutline[i], b = kOutline[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

constexpr std::uint8_t mix(int from, int to, double t) { return static_cast<std::uint8_t>(from + (to - from) * t); }

}  // namespace gem_detail

// The gem filled with its blue-to-violet radial gradient, `Size` x `Size` pixels, RGBA, rows top
// to bottom: the window's icon, and the installed icons at every size.
template <int Size>
constexpr std::array<std::uint8_t, Size * Size * 4> draw_gem() {
  using namespace gem_detail;
  std::array<std::uint8_t, Size * Size * 4> pixels{};
  for (int row = 0; row < Size; ++row) {
    for (int column = 0; column < Size; ++column) {
      const Point p{(column + 0.5) * 200.0 / Size, (row + 0.5) * 200.0 / Size};
      if (!inside(p)) continue;
      const double dx = p.x - 100, dy = p.y - 100;
      double t = (dx * dx + dy * dy) / (90.0 * 90.0);
      if (t > 1) t = 1;
      std::uint8_t* pixel = &pixels[(row * Size + column) * 4];
      pixel[0] = mix(0x0F, 0x7B, t);
      pixel[1] = mix(0x82, 0x2C, t);
      pixel[2] = mix(0xE0, 0xBF, t);
      pixel[3] = 0xFF;
    }
  }
  return pixels;
}

}  // namespace lumevrin::window
