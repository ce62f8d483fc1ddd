#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "services/updater/pending_update.hpp"
#include "services/updater/updater_error.hpp"

namespace lumevrin::updater {

using ChunkHandler = std::function<void(size_t chunk_length, std::optional<uint64_t> content_length)>;
using FinishHandler = std::function<void()>;

// Fetches the update's file into memory, calling `on_chunk` per chunk and `on_finish` once the
// body has been read, then checks its minisign signature against the update key. Nothing is
// answered before the signature holds. An unsuccessful status fails with the network kind
// before any chunk.
UpdaterResult<std::vector<uint8_t>> download_and_verify(const PendingUpdate& update, const ChunkHandler& on_chunk,
                                                        const FinishHandler& on_finish);

}  // namespace lumevrin::updater
