#include "window/escaped_controls.hpp"

#include <cstdio>

namespace lumevrin::window {
namespace {

std::string escape_of(const char* format, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, value);
  return escape;
}

// The code point of the three bytes at `at` when they encode one from U+2000 to U+207F (E2 80
// or E2 81, then a continuation byte), else 0.
unsigned general_punctuation_at(std::string_view text, std::size_t at) {
  if (at + 2 >= text.size() || text[at] != '\xE2') return 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  const auto third = static_cast<unsigned char>(text[at + 2]);
  if ((second != 0x80 && second != 0x81) || third < 0x80 || third > 0xBF) return 0;
  return 0x2000u + ((second - 0x80u) << 6) + (third - 0x80u);
}

bool is_separator_or_bidirectional_control(unsigned code_point) {
  return code_point == 0x200E || code_point == 0x200F || code_point == 0x2028 || code_point == 0x2029 ||
         (code_point >= 0x202A && code_point <= 0x202E) || (code_point >= 0x2066 && code_point <= 0x2069);
}

}  // namespace

std::string escaped_controls(std::string_view text) {
  std::string escaped;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0u;
    if (byte == '\n') {
      escaped += "\\n";
    } else if (byte == '\r') {
      escaped += "\\r";
    } else if (byte == '\t') {
      escaped += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      escaped += escape_of("\\x%02X", byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      // U+0080 to U+009F in UTF-8, NEL (a line end) among them.
      escaped += escape_of("\\u%04X", next);
      ++at;
    } else if (const unsigned code_point = general_punctuation_at(text, at);
               is_separator_or_bidirectional_control(code_point)) {
      escaped += escape_of("\\u%04X", code_point);
      at += 2;
    } else {
      escaped.push_back(text[at]);
    }
  }
  return escaped;
}

}  // namespace lumevrin::window
