/*
 * Builds the failure page as one string with no outside resources; its policy admits inline styles
 * alone, and the message is its only variable part.
 */
#include "window/start_failure_page.hpp"

#include "core/escaped_controls.hpp"

namespace lumevrin::window {
namespace {

// A single pass, so the "&" of an entity just written is not escaped again: "a<b&c" becomes
// "a&lt;b&amp;c". Other bytes are copied unchanged, which keeps UTF-8 sequences whole.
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

}  // namespace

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
