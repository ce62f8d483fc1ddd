/*
 * Downloads an update into one memory buffer and hands it back only after its minisign signature
 * holds. http_get drives the transfer and feeds the chunk lambda while this call blocks. The
 * finish handler runs between the last byte and the signature check, so a caller that has seen it
 * may still receive an error.
 */
#include "services/updater/download/download.hpp"

#include "services/updater/download/http_client.hpp"
#include "services/updater/download/minisign.hpp"

namespace lumevrin::updater {

namespace {

// The program is a few mebibytes: this leaves room for it to grow and still bounds what an
// update can make the program hold in memory.
constexpr uint64_t kDownloadSizeLimit = 64 * 1'048'576;

}  // namespace

UpdaterResult<std::vector<uint8_t>> download_and_verify(const PendingUpdate& update, const ChunkHandler& on_chunk,
                                                        const FinishHandler& on_finish) {
  std::vector<uint8_t> bytes;
  auto response = http_get({.url = update.download_url,
                            .accept = "application/octet-stream",
                            .ca_file = update.ca_file,
                            .total_limit = update.times.download_limit,
                            .size_limit = kDownloadSizeLimit,
                            .slow_window = update.times.slow_window,
                            .average_grace = update.times.average_grace},
                           [&](std::span<const uint8_t> chunk, std::optional<uint64_t> content_length) {
                             // The chunk is stored before the caller hears of it, because the span
                             // is only lent for the duration of this call.
                             bytes.insert(bytes.end(), chunk.begin(), chunk.end());
                             on_chunk(chunk.size(), content_length);
                           });
  if (!response) return std::unexpected(response.error());
  // http_get answers a refused status as an ordinary response with no chunks, so it becomes an
  // error here, before the finish handler can run.
  if (!response->success()) {
    return std::unexpected(UpdaterError(UpdaterError::Kind::Network,
                                        "Download request failed with status: " + status_text(response->status)));
  }
  on_finish();
  if (auto verified = verify_minisign(bytes, update.signature, update.public_key); !verified) {
    return std::unexpected(verified.error());
  }
  return bytes;
}

}  // namespace lumevrin::updater
