#include "core/utf8.hpp"

#include <cstdint>
#include <cstring>
#include <string>

namespace lumevrin {

std::optional<Utf8Fault> find_utf8_fault(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Eight ASCII bytes at a time: the usual text has nothing else.
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, s + i, 8);
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    auto width = utf8_sequence_width(bytes, i);
    if (!width) return width.error();
    i += *width;
  }
  return std::nullopt;
}

models::Expected<std::size_t, Utf8Fault> utf8_sequence_width(std::string_view bytes, std::size_t at) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  const unsigned char c = s[at];
  std::size_t width = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    width = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    width = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    width = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return std::unexpected(Utf8Fault{at, 1});
  }
  for (std::size_t k = 1; k < width; ++k) {
    if (at + k >= n) return std::unexpected(Utf8Fault{at, 0});
    const unsigned char next = s[at + k];
    const unsigned char min = k == 1 ? lo : 0x80;
    const unsigned char max = k == 1 ? hi : 0xBF;
    if (next < min || next > max) return std::unexpected(Utf8Fault{at, k});
  }
  return width;
}

std::string describe_utf8_fault(const Utf8Fault& fault) {
  if (fault.error_length == 0) {
    return "incomplete utf-8 byte sequence from index " + std::to_string(fault.valid_up_to);
  }
  return "invalid utf-8 sequence of " + std::to_string(fault.error_length) + " bytes from index " +
         std::to_string(fault.valid_up_to);
}

}  // namespace lumevrin
