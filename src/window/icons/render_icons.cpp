// Build step: writes the gem, as the window shows it, as PNG files at the sizes desktops look
// for, into <folder>/<size>x<size>/apps/<name>.png (an icon theme's layout).
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "window/gem_drawing.hpp"

namespace {

template <int Size>
bool write_icon(const std::filesystem::path& folder, const std::string& name) {
  const auto pixels = lumevrin::window::draw_gem<Size>();
  const auto size_folder = folder / (std::to_string(Size) + "x" + std::to_string(Size)) / "apps";
  std::filesystem::create_directories(size_folder);
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_data(pixels.data(), GDK_COLORSPACE_RGB, TRUE, 8, Size, Size, Size * 4, nullptr, nullptr);
  GError* error = nullptr;
  const auto file = size_folder / (name + ".png");
  const bool saved = gdk_pixbuf_save(pixbuf, file.c_str(), "png", &error, nullptr);
  g_object_unref(pixbuf);
  if (!saved) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), error->message);
    g_error_free(error);
  }
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <output folder> <icon name>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string name = argv[2];
  const bool all = write_icon<16>(folder, name) && write_icon<24>(folder, name) && write_icon<32>(folder, name) &&
                   write_icon<48>(folder, name) && write_icon<64>(folder, name) && write_icon<128>(folder, name) &&
                   write_icon<256>(folder, name);
  return all ? 0 : 1;
}
