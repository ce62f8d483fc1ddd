/*
 * Turns a request path into an embedded file's bytes and content type. lookup_asset cleans and
 * decodes the path, then tries a few candidate names in turn; load finds the matching asset and
 * decompresses it, and content_type_for picks the type from the decompressed bytes first and the
 * name second. The last candidate is index.html, so an unknown path gets the application's page
 * instead of nothing.
 */
#include "window/asset_lookup.hpp"

#include <brotli/decode.h>

#include <array>
#include <memory>

namespace lumevrin::window {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Keys start with a slash and use forward slashes, so "icons\a.png" is looked up as
// "/icons/a.png". The match is exact and case-sensitive.
std::optional<std::string> load(std::span<const EmbeddedAsset> assets, std::string_view relative) {
  std::string key = "/";
  for (char c : relative) key += c == '\\' ? '/' : c;
  for (const auto& asset : assets) {
    if (asset.path == key) return brotli_decompress(asset.brotli);
  }
  return std::nullopt;
}

struct ExtensionType {
  std::string_view extension;
  std::string_view type;
};

constexpr std::array<ExtensionType, 15> kTypes = {{
    {".html", "text/html"},
    {".htm", "text/html"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".css", "text/css"},
    {".json", "application/json"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},
    {".ico", "image/vnd.microsoft.icon"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".txt", "text/plain"},
}};

// Byte signatures of the kinds a front-end build can hold beside text.
std::optional<std::string_view> sniff(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
  if (bytes.starts_with("\xff\xd8\xff")) return "image/jpeg";
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return "image/gif";
  if (bytes.starts_with("wOF2")) return "font/woff2";
  if (bytes.starts_with("wOFF")) return "font/woff";
  return std::nullopt;
}

}  // namespace

// Decompresses through one reused 64 KiB buffer, appending what each round produced. Output
// gathered before a failure is discarded, so a caller gets the whole content or nothing.
std::optional<std::string> brotli_decompress(std::span<const unsigned char> stream) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
  if (!decoder) return std::nullopt;
  std::string out;
  std::array<uint8_t, 64 * 1024> chunk;
  size_t available_in = stream.size();
  const uint8_t* next_in = stream.data();
  for (;;) {
    size_t available_out = chunk.size();
    uint8_t* next_out = chunk.data();
    const auto result =
        BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - available_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) return out;
    // Input used up before the stream ended: a truncated stream.
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return std::nullopt;
  }
}

// Decodes in one pass: "a%20b" becomes "a b", while "%2541" becomes "%41" and is not decoded
// again. A percent sign without two hex digits after it is kept as it stands, and so is a plus
// sign.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The signature wins over the extension: JPEG bytes under a .png name are answered as image/jpeg.
std::string content_type_for(std::string_view key, std::string_view bytes) {
  if (auto sniffed = sniff(bytes)) return std::string(*sniffed);
  for (const auto& [extension, type] : kTypes) {
    if (key.ends_with(extension)) return std::string(type);
  }
  return "application/octet-stream";
}

std::optional<ServedAsset> lookup_asset(std::span<const EmbeddedAsset> assets, std::string_view request_path) {
  std::string_view trimmed = request_path;
  // Only one trailing slash goes, and before decoding, so an encoded one (%2F) stays part of the
  // name.
  if (trimmed.ends_with('/')) trimmed.remove_suffix(1);
  std::string path = percent_decode(trimmed);
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }
  // "/about/" tries about, about.html, about/index.html and then index.html. The key and type come
  // from the candidate that matched, not from the request.
  for (std::string candidate : {path, path + ".html", path + "/index.html", std::string("index.html")}) {
    // A failed decompression counts as absent: the next candidate is tried.
    if (auto bytes = load(assets, candidate)) {
      std::string key = "/" + candidate;
      std::string type = content_type_for(key, *bytes);
      return ServedAsset{std::move(key), std::move(*bytes), std::move(type)};
    }
  }
  return std::nullopt;
}

}  // namespace lumevrin::window
