#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;

namespace lumevrin::window {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Finishes a custom-scheme request with a status, a content type, headers and a body.
// Main thread only.
void finish_request(WebKitURISchemeRequest* request, unsigned status, std::string_view content_type,
                    const HeaderList& headers, std::string body);

}  // namespace lumevrin::window
