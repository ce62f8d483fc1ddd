// Build step: writes the gem, as the window shows it, as PNG files at the sizes desktops look
// for, into <folder>/<size>x<size>/apps/<name>.png (an icon theme's layout).
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "window/gem_drawing.hpp"

namespace {

bool write_icon(const std::filesystem::path& folder, const std::string& name, int size) {
  auto pixels = lumevrin::window::draw_gem(size);
  const auto size_folder = folder / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
  std::filesystem::create_directories(size_folder);
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_data(pixels.data(), GDK_COLORSPACE_RGB, TRUE, 8, size, size, size * 4, nullptr, nullptr);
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
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    if (!write_icon(folder, name, size)) return 1;
  }
  return 0;
}
