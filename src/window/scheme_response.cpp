/*
 * Hands the body to WebKit without copying its characters: the string moves to the heap, a GBytes
 * borrows its buffer and deletes it with the last reference, and a memory stream over those bytes
 * feeds the response that ends the request.
 */
#include "window/scheme_response.hpp"

#include <webkit2/webkit2.h>

#include "window/gobject_ref.hpp"

namespace lumevrin::window {

void finish_request(WebKitURISchemeRequest* request, unsigned status, std::string_view content_type,
                    const HeaderList& headers, std::string body) {
  // Taken before the move below, after which `body` no longer tells its length.
  const auto length = static_cast<gint64>(body.size());
  auto* owned = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer data) { delete static_cast<std::string*>(data); }, owned);
  auto stream = GObjectRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
  // The stream holds its own reference, so the string lives until the stream lets it go.
  g_bytes_unref(bytes);

  auto response = GObjectRef<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), std::string(content_type).c_str());
  SoupMessageHeaders* soup_headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : headers) soup_message_headers_append(soup_headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), soup_headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace lumevrin::window
