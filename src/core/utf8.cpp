/*
 * Validates, measures and trims UTF-8 text with ICU's macros. find_utf8_fault walks the bytes and
 * leaves each sequence that is not ASCII to utf8_sequence_width, whose fault it passes on
 * unchanged, so both agree on what is well formed. Offsets in a fault count bytes from the start
 * of the text given.
 */
#include "core/utf8.hpp"

#include <cstdint>
#include <cstring>
#include <string>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace lumevrin {
namespace {

// The ICU macros give a negative code point for ill-formed bytes, so such bytes end a trim and
// stay in the text.
bool is_white_space(UChar32 code_point) { return code_point >= 0 && u_isUWhiteSpace(code_point); }

}  // namespace

std::optional<Utf8Fault> find_utf8_fault(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Eight ASCII bytes at a time: the usual text has nothing else.
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, s + i, 8);
      // A byte outside ASCII has its high bit set, and the mask finds one in any position,
      // whatever the machine's byte order.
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
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  std::size_t next = at;
  UChar32 code_point;
  // Needs `at` below the size, as the first byte is read unchecked. On a fault `next` stands after
  // the part that was still well formed.
  U8_NEXT(s, next, bytes.size(), code_point);
  if (code_point >= 0) return next - at;
  // ICU stops after the longest start of a well-formed sequence: at the text's end, that start
  // is cut short, unless its first byte begins no sequence at all.
  const bool lead = s[at] >= 0xC2 && s[at] <= 0xF4;
  // E2 82 at the end of the text gives length 0; E2 82 41 gives length 2 and leaves the 41 to be
  // read as "A".
  if (lead && next == bytes.size()) return std::unexpected(Utf8Fault{at, 0});
  return std::unexpected(Utf8Fault{at, next - at});
}

// The result is a view into `text` and must not outlive its bytes.
std::string_view trim_white_space(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int32_t begin = 0;
  auto end = static_cast<int32_t>(text.size());
  while (begin < end) {
    int32_t next = begin;
    UChar32 code_point;
    U8_NEXT(bytes, next, end, code_point);
    if (!is_white_space(code_point)) break;
    begin = next;
  }
  while (end > begin) {
    int32_t previous = end;
    UChar32 code_point;
    // Steps back over one whole code point and not past `begin`: a trailing no-break space, C2 A0,
    // moves `end` by two bytes.
    U8_PREV(bytes, begin, previous, code_point);
    if (!is_white_space(code_point)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::string describe_utf8_fault(const Utf8Fault& fault) {
  if (fault.error_length == 0) {
    return "incomplete utf-8 byte sequence from index " + std::to_string(fault.valid_up_to);
  }
  return "invalid utf-8 sequence of " + std::to_string(fault.error_length) + " bytes from index " +
         std::to_string(fault.valid_up_to);
}

}  // namespace lumevrin
