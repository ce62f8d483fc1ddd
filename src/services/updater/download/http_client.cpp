/*
 * Performs one blocking HTTPS GET through libcurl and streams the body of a successful response to
 * the caller's handler. http_get sets up a handle and a Transfer, which libcurl passes back to
 * on_write for body data and to on_progress for the average speed. When either callback stops the
 * transfer, it first records the reason in the Transfer. http_get reads those reasons after the
 * transfer ends, ahead of libcurl's own result code, to choose between a response, an error and a
 * rethrown exception.
 */
#include "services/updater/download/http_client.hpp"

#include <exception>
#include <mutex>

#include <curl/curl.h>

#include "core/app_identity.hpp"
#include "services/updater/download/url.hpp"

namespace lumevrin::updater {
namespace {

using namespace std::chrono_literals;

// Bounds only the connection phase, including name resolution and the TLS handshake; the transfer
// itself has its own limits.
constexpr auto kConnectLimit = 30s;
constexpr long kMaxRedirects = 5;
constexpr uint64_t kMebibyte = 1'048'576;

// Owns one libcurl easy handle for one request. Copying is deleted because two owners would clean
// up the same handle twice.
class CurlEasy {
 public:
  CurlEasy() {
    static std::once_flag global_init;
    // Several threads may make their first request at once, so the process-wide setup runs under
    // call_once, before any handle is created.
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    handle_ = curl_easy_init();
  }
  CurlEasy(const CurlEasy&) = delete;
  CurlEasy& operator=(const CurlEasy&) = delete;
  ~CurlEasy() {
    if (handle_) curl_easy_cleanup(handle_);
  }
  CURL* get() const { return handle_; }

 private:
  CURL* handle_ = nullptr;
};

// Owns the header list. libcurl keeps the pointer it is given rather than a copy, so this object
// has to outlive the transfer.
class HeaderList {
 public:
  HeaderList() = default;
  HeaderList(const HeaderList&) = delete;
  HeaderList& operator=(const HeaderList&) = delete;
  ~HeaderList() { curl_slist_free_all(list_); }
  // The append copies the text, so a temporary string is fine, and may return a new head when the
  // list was empty.
  void add(const std::string& header) { list_ = curl_slist_append(list_, header.c_str()); }
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

// State shared by http_get and its two callbacks. libcurl reports a stop by a callback only as a
// general write error or abort, so refused, too_large, slow_on_average and handler_failure keep
// the actual cause.
struct Transfer {
  CURL* curl;
  const BodyHandler& on_body;
  uint64_t size_limit;
  std::chrono::seconds average_grace;
  std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
  HttpResponse response;
  uint64_t received = 0;
  bool status_read = false;
  bool refused = false;
  bool too_large = false;
  // The seconds since the transfer began when its average fell under the floor.
  std::optional<long> slow_on_average;
  std::exception_ptr handler_failure;
};

// libcurl reports -1 when the server announced no length; that becomes nullopt, which stays
// distinct from an announced length of 0.
std::optional<uint64_t> announced_length(CURL* curl) {
  curl_off_t length = -1;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(length);
}

size_t on_write(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  // libcurl expects exactly this number back; returning 0 for a chunk that holds data ends the
  // transfer.
  const size_t bytes = size * count;
  // Status and length are read at the first body bytes. Bodies of redirects that are followed do
  // not get here, so the status is that of the final response.
  if (!transfer.status_read) {
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    transfer.response.content_length = announced_length(transfer.curl);
    transfer.status_read = true;
    if (!transfer.response.success()) {
      transfer.refused = true;
      return 0;  // stops the transfer: nothing of a refused response reaches the handler
    }
  }
  // received never exceeds size_limit, so the subtraction cannot wrap, whereas adding the chunk to
  // received could. With a limit of 100 and 90 received, a chunk of 10 passes and one of 11 stops
  // the transfer before any of it is handed on.
  if (bytes > transfer.size_limit - transfer.received) {
    transfer.too_large = true;
    return 0;
  }
  transfer.received += bytes;
  // An exception must not unwind through libcurl's C frames: keep it and stop the transfer.
  try {
    transfer.on_body({reinterpret_cast<const uint8_t*>(data), bytes}, transfer.response.content_length);
  } catch (...) {
    transfer.handler_failure = std::current_exception();
    return 0;
  }
  return bytes;
}

// libcurl's own floor only sees its last seconds, which each burst of a slow server refills.
int on_progress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  const auto elapsed = std::chrono::steady_clock::now() - transfer.began;
  // libcurl also calls this while no data arrives, so a stalled transfer is judged too. No verdict
  // falls within the grace period, when a slow start would weigh too heavily on the average.
  if (transfer.average_grace.count() == 0 || elapsed < transfer.average_grace) return 0;
  const auto seconds = std::chrono::duration<double>(elapsed).count();
  // At 100 seconds the floor asks for 102,400 bytes in total; fewer than that ends the transfer,
  // however fast the latest burst was.
  if (static_cast<double>(received) >= kSlowTransferFloor * seconds) return 0;
  transfer.slow_on_average = static_cast<long>(seconds);
  return 1;  // stops the transfer
}

UpdaterError slow_on_average_error(long seconds) {
  return {UpdaterError::Kind::HttpClient, "Operation too slow. Less than " + std::to_string(kSlowTransferFloor) +
                                              " bytes/sec on average over the " + std::to_string(seconds) +
                                              " seconds since the download began"};
}

UpdaterError client_error(CURLcode code, const char* buffer) {
  // libcurl names the scheme it does not speak; the user needs to know what it should have been.
  if (code == CURLE_UNSUPPORTED_PROTOCOL) return {UpdaterError::Kind::HttpClient, std::string(kHttpsOnlyText)};
  // The buffer holds the more detailed text, but libcurl may leave it empty; the general text for
  // the code then stands in.
  return {UpdaterError::Kind::HttpClient, buffer[0] ? std::string(buffer) : std::string(curl_easy_strerror(code))};
}

// The division drops any part of a mebibyte, so a limit of 67,108,864 bytes reads as 64 MiB.
UpdaterError too_large_error(uint64_t size_limit) {
  return {UpdaterError::Kind::HttpClient, "the server's answer is larger than " +
                                              std::to_string(size_limit / kMebibyte) +
                                              " MiB, the most the updater accepts"};
}

}  // namespace

UpdaterResult<HttpResponse> http_get(const HttpRequest& request, const BodyHandler& on_body) {
  CurlEasy easy;
  if (!easy.get()) return std::unexpected(UpdaterError(UpdaterError::Kind::HttpClient, "failed to start libcurl"));
  CURL* curl = easy.get();
  char error_buffer[CURL_ERROR_SIZE] = {};
  HeaderList headers;
  if (!request.accept.empty()) headers.add("Accept: " + request.accept);
  const std::string user_agent = std::string(kProductName) + "/" + kAppVersion;
  // The clock for the average speed starts here, through the default value of began, so connecting
  // and redirects count towards it.
  Transfer transfer{curl, on_body, request.size_limit, request.average_grace};

  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects need their own restriction, or a server could send the request on to another
  // protocol.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (request.ca_file) {
    curl_easy_setopt(curl, CURLOPT_CAINFO, request.ca_file->c_str());
    // Clearing the directory matters as much as setting the file: otherwise certificates from
    // libcurl's default directory could be accepted as well.
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
  }
  // Worker threads: no signals for name-resolution time limits.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(kConnectLimit.count()));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kSlowTransferFloor);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.slow_window.count()));
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // libcurl calls the progress function only when this option is 0; without it the average-speed
  // rule would not run.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  // This stops a body whose announced size is too large; on_write counts the bytes that actually
  // arrive. A limit of 0 turns off libcurl's check, yet on_write then refuses the first body byte.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.size_limit));
  if (request.total_limit.count() > 0) {
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(request.total_limit.count()));
  }
  curl_easy_setopt(curl, CURLOPT_USERAGENT, user_agent.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

  const CURLcode code = curl_easy_perform(curl);
  // The recorded causes come before the result code, because a stop by a callback also leaves code
  // as an error. The exception is rethrown only now, with libcurl's frames gone, and the refused
  // status is returned as a plain response rather than an error.
  if (transfer.handler_failure) std::rethrow_exception(transfer.handler_failure);
  if (transfer.refused) return transfer.response;
  if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED) return std::unexpected(too_large_error(request.size_limit));
  if (transfer.slow_on_average) return std::unexpected(slow_on_average_error(*transfer.slow_on_average));
  if (code != CURLE_OK) return std::unexpected(client_error(code, error_buffer));
  if (!transfer.status_read) {
    // A body-less response: the handler never ran.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    transfer.response.content_length = announced_length(curl);
  }
  return transfer.response;
}

// Builds the text from a fixed table that starts at 300, so 404 gives "404 Not Found" while an
// unlisted code such as 599 gives "599 <unknown status code>".
std::string status_text(long status) {
  struct Reason {
    long status;
    const char* phrase;
  };
  static constexpr Reason kReasons[] = {
      {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"},
      {304, "Not Modified"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"}, {400, "Bad Request"},
      {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"}, {404, "Not Found"},
      {405, "Method Not Allowed"}, {406, "Not Acceptable"}, {407, "Proxy Authentication Required"},
      {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"}, {411, "Length Required"},
      {412, "Precondition Failed"}, {413, "Payload Too Large"}, {414, "URI Too Long"},
      {415, "Unsupported Media Type"}, {416, "Range Not Satisfiable"}, {417, "Expectation Failed"},
      {418, "I'm a teapot"}, {421, "Misdirected Request"}, {422, "Unprocessable Entity"}, {423, "Locked"},
      {424, "Failed Dependency"}, {426, "Upgrade Required"}, {428, "Precondition Required"},
      {429, "Too Many Requests"}, {431, "Request Header Fields Too Large"},
      {451, "Unavailable For Legal Reasons"}, {500, "Internal Server Error"}, {501, "Not Implemented"},
      {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Timeout"},
      {505, "HTTP Version Not Supported"}, {506, "Variant Also Negotiates"}, {507, "Insufficient Storage"},
      {508, "Loop Detected"}, {510, "Not Extended"}, {511, "Network Authentication Required"},
  };
  for (const auto& reason : kReasons) {
    if (reason.status == status) return std::to_string(status) + " " + reason.phrase;
  }
  return std::to_string(status) + " <unknown status code>";
}

}  // namespace lumevrin::updater
