#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "services/updater/download/minisign.hpp"
#include "services/updater/feed/release_date.hpp"
#include "services/updater/download/transfer_times.hpp"

namespace lumevrin {

// The update object a check found: what the program reads of it, and what the facility needs
// to download and verify the file later (the program hands that back unread).
struct PendingUpdate {
  std::string current_version;
  std::string version;
  std::optional<std::string> notes;
  std::optional<updater::ReleaseDate> pub_date;
  std::string target;
  std::string download_url;

  std::string signature;
  updater::MinisignPublicKey public_key;
  std::optional<std::filesystem::path> ca_file;
  updater::TransferTimes times;
};

}  // namespace lumevrin
