#include "window/window_icon.hpp"

#include <gtk/gtk.h>

#include "window/gem_drawing.hpp"

namespace lumevrin::window {
void install_default_window_icon() {
  // GTK keeps the pixbuf, which reads the pixels in place: they live as long as the program.
  static const std::vector<std::uint8_t> icon = draw_gem(kIconSize);
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon.data(), GDK_COLORSPACE_RGB, TRUE, 8, kIconSize, kIconSize,
                                               kIconSize * 4, nullptr, nullptr);
  gtk_window_set_default_icon(pixbuf);
  g_object_unref(pixbuf);
}

}  // namespace lumevrin::window
