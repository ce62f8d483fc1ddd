#include "core/escaped_controls.hpp"

#include <cstdio>

#include "core/utf8.hpp"

namespace lumevrin {
namespace {

constexpr std::string_view kEllipsis = "…";

std::string escape_of(const char* format, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, value);
  return escape;
}

char32_t code_point_of(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  char32_t code = sequence.size() == 2 ? lead & 0x1F : sequence.size() == 3 ? lead & 0x0F : lead & 0x07;
  for (std::size_t at = 1; at < sequence.size(); ++at) {
    code = (code << 6) | (static_cast<unsigned char>(sequence[at]) & 0x3F);
  }
  return code;
}

bool is_shown_as_escape(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0x200E || code == 0x200F || code == 0x2028 || code == 0x2029 ||
         (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

// The next character of `text` from `at` as it is shown, moving `at` past it. A byte that does
// not start a whole UTF-8 character is copied alone.
std::string next_piece(std::string_view text, std::size_t& at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) {
    ++at;
    switch (byte) {
      case '\n': return "\\n";
      case '\r': return "\\r";
      case '\t': return "\\t";
      default:
        if (byte < 0x20 || byte == 0x7F) return escape_of("\\x%02X", byte);
        return std::string(1, static_cast<char>(byte));
    }
  }
  const auto width = utf8_sequence_width(text, at);
  const std::string_view character = text.substr(at, width ? *width : 1);
  at += character.size();
  if (width && is_shown_as_escape(code_point_of(character))) {
    return escape_of("\\u%04X", static_cast<unsigned>(code_point_of(character)));
  }
  return std::string(character);
}

}  // namespace

std::string escaped_controls(std::string_view text, std::size_t limit) {
  std::string shown;
  // Where the text is cut when it turns out too long: after the last whole piece behind which
  // the ellipsis still fits within the limit.
  std::size_t cut = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::string piece = next_piece(text, at);
    if (piece.size() > limit - shown.size()) {
      shown.resize(cut);
      return shown += kEllipsis;
    }
    shown += piece;
    if (shown.size() <= limit && kEllipsis.size() <= limit - shown.size()) cut = shown.size();
  }
  return shown;
}

}  // namespace lumevrin
