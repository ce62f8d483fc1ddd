/*
 * Validates the updater's settings once, then asks the configured endpoints for a release and
 * turns a newer one into a PendingUpdate. build is the only way to get a ReleaseCheck, so check
 * can rely on https endpoints, a parsed running version and a decoded key. check fetches and
 * parses a feed, compares versions, picks this platform's download and copies into the result what
 * the later download needs: address, signature, key, CA file and times.
 */
#include "services/updater/feed/release_check.hpp"

#include "services/updater/download/http_client.hpp"
#include "services/updater/feed/release_feed.hpp"
#include "services/updater/updater_config.hpp"
#include "services/updater/download/url.hpp"

namespace lumevrin::updater {
namespace {

using namespace std::chrono_literals;
using Kind = UpdaterError::Kind;

constexpr auto kFeedLimit = 30s;
// A real feed is a few hundred bytes; its notes reach the page.
constexpr uint64_t kFeedSizeLimit = 1'048'576;

}  // namespace

UpdaterResult<ReleaseCheck> ReleaseCheck::build(UpdaterSettings settings, std::string_view current_version) {
  if (settings.endpoints.empty()) return std::unexpected(UpdaterError(Kind::NoEndpoints));
  // One bad endpoint refuses the whole configuration, even if the others are usable.
  for (const auto& endpoint : settings.endpoints) {
    auto scheme = url_scheme(endpoint);
    if (!scheme) return std::unexpected(scheme.error());
    if (*scheme != "https") return std::unexpected(UpdaterError(Kind::InsecureEndpoint));
  }
  if (kUpdateTarget.empty()) return std::unexpected(UpdaterError(Kind::Architecture));
  auto current = SemVer::parse(current_version);
  if (!current) return std::unexpected(current.error());
  auto key = decode_public_key(settings.pubkey);
  if (!key) return std::unexpected(key.error());
  return ReleaseCheck(std::move(settings), std::move(*current), std::string(current_version), *key);
}

UpdaterResult<std::optional<PendingUpdate>> ReleaseCheck::check() const {
  // Endpoints are tried in order; the first valid release wins. Without one, the last error
  // met is the answer, and a feed that only answered unsuccessful statuses is "no release".
  std::optional<RemoteRelease> release;
  // Unsuccessful statuses leave this untouched: if the first endpoint times out and the second
  // answers 404, the timeout is reported; if both answer 404, ReleaseFetch is.
  std::optional<UpdaterError> last_error;
  for (const auto& endpoint : settings_.endpoints) {
    std::string body;
    auto response = http_get({.url = endpoint,
                              .accept = "application/json",
                              .ca_file = settings_.ca_file,
                              .total_limit = kFeedLimit,
                              .size_limit = kFeedSizeLimit,
                              .slow_window = settings_.times.slow_window},
                             [&body](std::span<const uint8_t> chunk, std::optional<uint64_t>) {
                               body.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
                             });
    if (!response) {
      last_error = response.error();
      continue;
    }
    // This ends the check at once: later endpoints are not asked, and errors from earlier ones are
    // dropped.
    if (response->status == 204) return std::optional<PendingUpdate>();
    if (!response->success()) continue;
    auto parsed = parse_release_feed(body);
    if (!parsed) {
      last_error = parsed.error();
      continue;
    }
    // The choice is final here. If this release turns out to lack the platform's entry, the check
    // fails and does not go on to the next endpoint.
    release = std::move(*parsed);
    break;
  }
  if (!release) return std::unexpected(last_error.value_or(UpdaterError(Kind::ReleaseFetch)));

  // Build metadata does not count in this order, so a feed offering 1.4.0+7 to a running 1.4.0
  // gives no update.
  if (release->version <= current_) return std::optional<PendingUpdate>();
  auto download = release_download(*release, kUpdateTarget);
  if (!download) return std::unexpected(download.error());
  // An address the download could never use must not be offered as an update.
  if (auto secure = require_https(download->url); !secure) return std::unexpected(secure.error());

  PendingUpdate update;
  update.current_version = current_text_;
  update.version = release->version_text;
  update.notes = release->notes;
  update.pub_date = release->pub_date;
  update.target = std::string(kUpdateTarget);
  update.download_url = std::move(download->url);
  update.signature = std::move(download->signature);
  update.public_key = public_key_;
  update.ca_file = settings_.ca_file;
  update.times = settings_.times;
  return std::optional<PendingUpdate>(std::move(update));
}

}  // namespace lumevrin::updater
