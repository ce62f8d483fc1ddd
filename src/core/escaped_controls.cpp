#include "core/escaped_controls.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdio>

namespace lumevrin {
namespace {

constexpr std::string_view kEllipsis = "…";

std::string escape_of(const char* format, unsigned value) {
  char escape[12];
  std::snprintf(escape, sizeof escape, format, value);
  return escape;
}

// Characters that show nothing of their own, or change how the rest is shown: the controls, the
// line and paragraph separators, the format characters (the bidirectional marks and overrides,
// the zero-width ones, the soft hyphen, the byte order mark, the interlinear annotations) and
// the combining grapheme joiner, which is no format character but as invisible.
bool is_shown_as_escape(UChar32 code) {
  switch (u_charType(code)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return true;
    default:
      return code == 0x034F;
  }
}

// The next character of `text` from `at` as it is shown, moving `at` past it. A byte that does
// not start a whole UTF-8 character is shown alone, as "\xNN".
std::string next_piece(std::string_view text, std::size_t& at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) {
    ++at;
    switch (byte) {
      case '\n': return "\\n";
      case '\r': return "\\r";
      case '\t': return "\\t";
      case '\\': return "\\\\";
      default:
        if (byte < 0x20 || byte == 0x7F) return escape_of("\\x%02X", byte);
        return std::string(1, static_cast<char>(byte));
    }
  }
  const std::size_t start = at;
  UChar32 code;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, text.size(), code);
  if (code < 0) {
    at = start + 1;
    return escape_of("\\x%02X", byte);
  }
  if (is_shown_as_escape(code)) return escape_of(code > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(code));
  return std::string(text.substr(start, at - start));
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
