#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "window/embedded_assets.hpp"

namespace lumevrin::window {

// What the app's origin answers for a path: the asset that won the lookup, its bytes after
// decompression and its content type.
struct ServedAsset {
  std::string key;
  std::string bytes;
  std::string content_type;
};

// Decompresses one Brotli stream; a stream that fails to decode is none.
std::optional<std::string> brotli_decompress(std::span<const unsigned char> stream);

// Decodes %XX escapes; a malformed escape is kept as written.
std::string percent_decode(std::string_view text);

std::string content_type_for(std::string_view key, std::string_view bytes);

// The lookup order of the asset server: the path, the path + ".html", the path +
// "/index.html", then "index.html", so that every path that names no file (a client-side route
// after a reload) is answered with the index page. None only when even the index is missing.
std::optional<ServedAsset> lookup_asset(std::span<const EmbeddedAsset> assets, std::string_view request_path);

}  // namespace lumevrin::window
