#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "services/updater/updater_error.hpp"

namespace lumevrin::updater {

// One GET over https only, redirects included (to https only), certificates checked.
struct HttpRequest {
  std::string url;
  std::string accept;
  // Trusted in place of the system's certificate authorities when set.
  std::optional<std::filesystem::path> ca_file;
  // The whole exchange; zero leaves it open, bounded by the slow-transfer rules alone.
  std::chrono::seconds total_limit{0};
  // The most body bytes taken: a larger announced size is refused before the body is read, and
  // an unannounced body is stopped as it passes the limit, so memory stays within it.
  uint64_t size_limit = 0;
  // A transfer slower than kSlowTransferFloor over this long fails.
  std::chrono::seconds slow_window{60};
  // After this long, a transfer whose average since it began is under kSlowTransferFloor fails;
  // zero leaves the rule out.
  std::chrono::seconds average_grace{0};
};

// Bytes per second: a download slower than this for a whole slow window, or on average past
// its grace, is given up.
inline constexpr long kSlowTransferFloor = 1024;

struct HttpResponse {
  long status = 0;
  std::optional<uint64_t> content_length;
  bool success() const { return status >= 200 && status < 300; }
};

// Called for every chunk of a successful response's body, with the size the server announced.
using BodyHandler = std::function<void(std::span<const uint8_t> chunk, std::optional<uint64_t> content_length)>;

// A response with an unsuccessful status is answered without passing any of its body on; only
// a failure to exchange at all (refused connection, bad certificate, time limit, a body over
// the size limit) is an error, of the HTTP client kind, with libcurl's text or one of ours.
UpdaterResult<HttpResponse> http_get(const HttpRequest& request, const BodyHandler& on_body);

// "404 Not Found": the status code and its standard reason phrase.
std::string status_text(long status);

}  // namespace lumevrin::updater
