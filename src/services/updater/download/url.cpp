/*
 * Reads a URL's scheme with libcurl's URL parser and refuses addresses that are not https.
 * url_scheme parses inside a handle that frees itself on every return path, and require_https
 * either passes on its error or compares the scheme it returns.
 */
#include "services/updater/download/url.hpp"

#include <curl/curl.h>

namespace lumevrin::updater {
namespace {

class CurlUrl {
 public:
  CurlUrl() : handle_(curl_url()) {}
  CurlUrl(const CurlUrl&) = delete;
  CurlUrl& operator=(const CurlUrl&) = delete;
  ~CurlUrl() { curl_url_cleanup(handle_); }
  CURLU* get() const { return handle_; }

 private:
  CURLU* handle_;
};

}  // namespace

UpdaterResult<std::string> url_scheme(std::string_view url) {
  CurlUrl parsed;
  if (!parsed.get()) return std::unexpected(UpdaterError(UpdaterError::Kind::Url, "out of memory"));
  const std::string text(url);
  // The flag lets schemes that this libcurl cannot fetch parse as well, so such an address meets
  // the https-only refusal in require_https and not a parser error.
  if (auto code = curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
      code != CURLUE_OK) {
    return std::unexpected(UpdaterError(UpdaterError::Kind::Url, curl_url_strerror(code)));
  }
  char* scheme = nullptr;
  if (auto code = curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0); code != CURLUE_OK) {
    return std::unexpected(UpdaterError(UpdaterError::Kind::Url, curl_url_strerror(code)));
  }
  // libcurl allocated the text, so it is copied before curl_free releases it.
  std::string result(scheme);
  curl_free(scheme);
  return result;
}

UpdaterResult<void> require_https(std::string_view url) {
  auto scheme = url_scheme(url);
  if (!scheme) return std::unexpected(scheme.error());
  if (*scheme != "https") return std::unexpected(UpdaterError(UpdaterError::Kind::Url, std::string(kHttpsOnlyText)));
  return {};
}

}  // namespace lumevrin::updater
