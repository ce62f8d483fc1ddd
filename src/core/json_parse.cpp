/*
 * Turns the JSON library's parse exceptions into one line of text. The parser's byte offset feeds
 * both helpers: reason_of picks a short reason from it and the message, and at_position converts
 * it to a line and column.
 */
#include "core/json_parse.hpp"

namespace lumevrin {
namespace {

std::string at_position(std::string_view text, std::size_t byte_offset, std::string_view reason) {
  std::size_t line = 1, column = 0;
  for (std::size_t i = 0; i < byte_offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  if (column == 0 && byte_offset > 0 && text.empty()) column = 0;
  return std::string(reason) + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

std::string reason_of(const nlohmann::json::parse_error& error, std::string_view text) {
  const std::string message = error.what();
  // The library counts the end of input as one more byte read: "[1," fails at byte 4 of 3.
  if (error.byte > text.size()) return "EOF while parsing a value";
  if (message.find("unexpected end of input") != std::string::npos) return "EOF while parsing a value";
  // Must come after the test above, since "unexpected end of input" contains this text as well.
  if (message.find("expected end of input") != std::string::npos) return "trailing characters";
  if (message.find("invalid string") != std::string::npos) return "invalid string";
  if (message.find("invalid number") != std::string::npos || message.find("invalid literal") != std::string::npos) {
    return "expected value";
  }
  return "expected value";
}

}  // namespace

models::Expected<nlohmann::json, std::string> parse_json_document(std::string_view text) {
  // The library would skip the mark silently, so it is refused before parsing.
  if (text.starts_with("\xEF\xBB\xBF")) return std::unexpected(at_position(text, 1, "expected value"));
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& error) {
    const std::size_t offset = error.byte == 0 ? 0 : error.byte;
    return std::unexpected(at_position(text, offset, reason_of(error, text)));
  }
}

}  // namespace lumevrin
