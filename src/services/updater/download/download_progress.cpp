/*
 * Turns the chunks of one download into JSON messages for the page and a sparse trail of log
 * lines. The first chunk sends a started event, and each chunk, the first included, sends a
 * progress event with its own length rather than the running total. The builders only make
 * strings; DownloadProgress keeps the byte count and the next log threshold.
 */
#include "services/updater/download/download_progress.hpp"

#include "models/json_writer.hpp"

namespace lumevrin::updater {
namespace {

using models::JsonWriter;

constexpr uint64_t kMebibyte = 1'048'576;

std::string event_with_data(std::string_view event, std::string_view member, std::optional<uint64_t> value) {
  JsonWriter writer;
  writer.begin_object().key("event").string(event).key("data").begin_object().key(member);
  // An unknown value is written as null, so the member is present in both cases.
  if (value) {
    writer.unsigned_integer(*value);
  } else {
    writer.null();
  }
  writer.end_object().end_object();
  return writer.take();
}

std::string bare_event(std::string_view event) {
  JsonWriter writer;
  writer.begin_object().key("event").string(event).end_object();
  return writer.take();
}

}  // namespace

std::string started_event(std::optional<uint64_t> content_length) {
  return event_with_data("started", "contentLength", content_length);
}
std::string progress_event(uint64_t chunk_length) { return event_with_data("progress", "chunkLength", chunk_length); }
std::string finished_event() { return bare_event("finished"); }
std::string installing_event() { return bare_event("installing"); }

std::string announced_size_text(std::optional<uint64_t> size) {
  return size ? "Some(" + std::to_string(*size) + ")" : std::string("None");
}

void DownloadProgress::on_chunk(size_t chunk_length, std::optional<uint64_t> content_length) {
  if (!started_) {
    started_ = true;
    // Only the size given with the first chunk counts; later values are ignored, which keeps the
    // log steps steady.
    total_ = content_length;
    log_("download: started, content_length=" + announced_size_text(total_));
    send(started_event(total_));
  }
  received_ += chunk_length;
  send(progress_event(chunk_length));
  // With 10,000,000 bytes announced, 2,500,000 received gives bucket 2; one line is logged and the
  // next waits for bucket 3, at 3,000,000. The test for 0 also prevents a division by zero.
  const uint64_t bucket = total_ && *total_ != 0 ? received_ * 10 / *total_ : received_ / kMebibyte;
  // A chunk that crosses several buckets gives one line.
  if (bucket >= next_bucket_) {
    next_bucket_ = bucket + 1;
    log_("download: " + std::to_string(received_) + " bytes received (total " + announced_size_text(total_) + ")");
  }
}

void DownloadProgress::on_finish() {
  log_("download: stream finished, verifying signature");
  send(finished_event());
}

}  // namespace lumevrin::updater
