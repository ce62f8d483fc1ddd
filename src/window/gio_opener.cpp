/*
 * Turns a path or an address into a URI and hands it to GIO, which picks the default application;
 * a GIO failure comes back as an error with its message.
 */
#include "window/gio_opener.hpp"

#include <gio/gio.h>

#include "window/gobject_ref.hpp"
#include "window/web_process_heap.hpp"

namespace lumevrin::window {
namespace {

Status launch(const char* uri) {
  auto context = GObjectRef<GAppLaunchContext>::adopt(g_app_launch_context_new());
  // Must precede the launch, which uses this context to start the application.
  leave_heap_size_out(context.get());
  GErrorHolder error;
  if (!g_app_info_launch_default_for_uri(uri, context.get(), error.out())) {
    return std::unexpected(AppError::other(error.message()));
  }
  return {};
}

}  // namespace

Status GioOpener::open_path(const std::filesystem::path& path) {
  GObjectRef<GFile> file = GObjectRef<GFile>::adopt(g_file_new_for_path(path.c_str()));
  GCharPtr uri(g_file_get_uri(file.get()));
  return launch(uri.get());
}

Status GioOpener::open_url(std::string_view url) { return launch(std::string(url).c_str()); }

}  // namespace lumevrin::window
