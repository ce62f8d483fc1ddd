#include "services/updater/log_text.hpp"

#include <cstdio>

#include "models/json_text.hpp"

namespace lumevrin::updater {
namespace {

constexpr std::string_view kEllipsis = "…";

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

char32_t decoded(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  char32_t code = sequence.size() == 2 ? lead & 0x1F : sequence.size() == 3 ? lead & 0x0F : lead & 0x07;
  for (std::size_t at = 1; at < sequence.size(); ++at) code = (code << 6) | (static_cast<unsigned char>(sequence[at]) & 0x3F);
  return code;
}

bool needs_escape(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 || code == 0x200E || code == 0x200F ||
         (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

// The next character of `text` from `at` as it is written to the log, moving `at` past it. A
// byte that does not start a whole UTF-8 character is copied alone: no terminal reads it as a
// control.
std::string next_piece(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::string piece;
  if (lead < 0x20 || lead == 0x7F) {
    append_json_escape(piece, lead);
    ++at;
    return piece;
  }
  std::size_t length = sequence_length(lead);
  if (at + length > text.size()) length = 1;
  for (std::size_t next = 1; next < length; ++next) {
    if (!is_continuation(static_cast<unsigned char>(text[at + next]))) length = 1;
  }
  const std::string_view sequence = text.substr(at, length);
  at += length;
  if (length > 1 && needs_escape(decoded(sequence))) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(decoded(sequence)));
    return escape;
  }
  return std::string(sequence);
}

}  // namespace

std::string log_text(std::string_view text) {
  std::string line;
  // Where the text is cut when it turns out too long: the last whole piece before which an
  // ellipsis still fits within the limit.
  std::size_t cut = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::string piece = next_piece(text, at);
    if (line.size() + piece.size() > kLogMessageLimit) {
      line.resize(cut);
      line += kEllipsis;
      break;
    }
    line += piece;
    if (line.size() + kEllipsis.size() <= kLogMessageLimit) cut = line.size();
  }
  return line;
}

}  // namespace lumevrin::updater
