#include "window/window_icon.hpp"

#include <gtk/gtk.h>

namespace lumevrin::window {
namespace {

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

// Drawn at compile time: the gem filled with its blue-to-violet radial gradient.
constexpr std::array<std::uint8_t, kIconSize * kIconSize * 4> draw_icon() {
  std::array<std::uint8_t, kIconSize * kIconSize * 4> pixels{};
  for (int row = 0; row < kIconSize; ++row) {
    for (int column = 0; column < kIconSize; ++column) {
      const Point p{(column + 0.5) * 200.0 / kIconSize, (row + 0.5) * 200.0 / kIconSize};
      if (!inside(p)) continue;
      const double dx = p.x - 100, dy = p.y - 100;
      double t = (dx * dx + dy * dy) / (90.0 * 90.0);
      if (t > 1) t = 1;
      std::uint8_t* pixel = &pixels[(row * kIconSize + column) * 4];
      pixel[0] = mix(0x0F, 0x7B, t);
      pixel[1] = mix(0x82, 0x2C, t);
      pixel[2] = mix(0xE0, 0xBF, t);
      pixel[3] = 0xFF;
    }
  }
  return pixels;
}

constexpr auto kIcon = draw_icon();
static_assert(kIcon.size() == 4096);

}  // namespace

const std::array<std::uint8_t, kIconSize * kIconSize * 4>& window_icon_rgba() { return kIcon; }

void install_default_window_icon() {
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(kIcon.data(), GDK_COLORSPACE_RGB, TRUE, 8, kIconSize, kIconSize,
                                               kIconSize * 4, nullptr, nullptr);
  gtk_window_set_default_icon(pixbuf);
  g_object_unref(pixbuf);
}

}  // namespace lumevrin::window
