#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/updater/feed/release_date.hpp"
#include "services/updater/feed/semver.hpp"
#include "services/updater/updater_error.hpp"

namespace lumevrin::updater {

// The feed's answer: {"version", "notes"?, "pub_date"?, "platforms": {target: {"url", "signature"}}}.
struct RemoteRelease {
  SemVer version;
  std::string version_text;
  std::optional<std::string> notes;
  std::optional<ReleaseDate> pub_date;
  nlohmann::json platforms;
};

// One platform's installer.
struct ReleaseDownload {
  std::string url;
  std::string signature;
};

UpdaterResult<RemoteRelease> parse_release_feed(std::string_view body);

// Only the running platform's entry is read: another platform's faults do not concern us.
UpdaterResult<ReleaseDownload> release_download(const RemoteRelease& release, std::string_view target);

}  // namespace lumevrin::updater
