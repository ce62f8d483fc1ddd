#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/app_handle.hpp"

namespace lumevrin::updater {

// The DownloadEvent messages of install_update, as compact JSON.
std::string started_event(std::optional<uint64_t> content_length);
std::string progress_event(uint64_t chunk_length);
std::string finished_event();
std::string installing_event();

// "Some(10000000)" or "None", as the log writes an announced size.
std::string announced_size_text(std::optional<uint64_t> size);

// The progress state of one download: turns chunks into page events and into at most one log
// line per tenth of the announced size (per mebibyte when no size, or 0, was announced).
// Only the download's own thread calls it, one chunk after the other.
class DownloadProgress {
 public:
  using Log = std::function<void(std::string_view)>;
  DownloadProgress(Log log, Channel& channel) : log_(std::move(log)), channel_(channel) {}

  void on_chunk(size_t chunk_length, std::optional<uint64_t> content_length);
  void on_finish();
  uint64_t received() const { return received_; }

 private:
  // A page that has gone away must not stop the install.
  void send(std::string message) { (void)channel_.send(std::move(message)); }

  Log log_;
  Channel& channel_;
  bool started_ = false;
  std::optional<uint64_t> total_;
  uint64_t received_ = 0;
  uint64_t next_bucket_ = 1;
};

}  // namespace lumevrin::updater
