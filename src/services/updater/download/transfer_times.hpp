#pragma once

#include <chrono>

namespace lumevrin::updater {

// How long the updater's transfers may take. Below a floor of 1 KiB/s a transfer is given up
// (kSlowTransferFloor); tests shorten these times to see each rule end a transfer.
struct TransferTimes {
  // A transfer under the floor for this long fails: a server that stalls or trickles.
  std::chrono::seconds slow_window{60};
  // Past this grace, a download whose average since it began is under the floor fails: bursts
  // far apart restart the window above each time and would otherwise never end.
  std::chrono::seconds average_grace{60};
  // The most a whole download may take. The average floor alone would let the 64 MiB cap take
  // 18 hours; an hour still brings a 28 MiB installer over a 64 kbit/s line, and the installer
  // is a few mebibytes.
  std::chrono::seconds download_limit = std::chrono::minutes(60);
};

}  // namespace lumevrin::updater
