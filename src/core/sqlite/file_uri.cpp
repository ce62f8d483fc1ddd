/*
 * Percent-encodes a path into a "file:" URI, leaving slashes as they are so that the folders stay
 * separate.
 */
#include "core/sqlite/file_uri.hpp"

namespace lumevrin::sqlite {

std::string file_uri(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri.push_back(static_cast<char>(c));
    } else {
      // One hex digit for each half of the byte: '?' is 0x3F and becomes "%3F".
      uri += {'%', kHex[c >> 4], kHex[c & 0xF]};
    }
  }
  return uri;
}

}  // namespace lumevrin::sqlite
