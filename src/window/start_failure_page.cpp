#include "window/start_failure_page.hpp"

#include <cstdio>

namespace lumevrin::window {
namespace {

std::string html_escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped.push_back(c);
    }
  }
  return escaped;
}

std::string escape_of(const char* format, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, value);
  return escape;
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
    } else if (byte == 0xE2 && next == 0x80 && at + 2 < text.size() &&
               (text[at + 2] == '\xA8' || text[at + 2] == '\xA9')) {
      escaped += escape_of("\\u%04X", text[at + 2] == '\xA8' ? 0x2028u : 0x2029u);
      at += 2;
    } else {
      escaped.push_back(text[at]);
    }
  }
  return escaped;
}

std::string start_failure_html(std::string_view message) {
  return "<!doctype html><html><head><meta charset=\"utf-8\">"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">"
         "<title>Lumevrin</title><style>body{font:15px/1.5 sans-serif;margin:48px;color:#1e293b}"
         "h1{font-size:20px}p{white-space:pre-wrap;overflow-wrap:anywhere}</style></head><body>"
         "<h1>Lumevrin could not start</h1><p id=\"start-failure\">" +
         html_escaped(escaped_controls(message)) +
         "</p><p>Close this window once the cause is mended, then start Lumevrin again.</p>"
         "</body></html>";
}

}  // namespace lumevrin::window
