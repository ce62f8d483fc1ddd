#include "window/window_icon.hpp"

#include <gtk/gtk.h>

#include "window/gem_drawing.hpp"

namespace lumevrin::window {
namespace {

constexpr auto kIcon = draw_gem<kIconSize>();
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
