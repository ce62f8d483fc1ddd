#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/updater/download/minisign.hpp"
#include "services/updater/pending_update.hpp"
#include "services/updater/feed/semver.hpp"
#include "services/updater/updater_error.hpp"
#include "services/updater/updater_settings.hpp"

namespace lumevrin::updater {

// The self-update facility's check: asks the feed for a release newer than the running version.
class ReleaseCheck {
 public:
  // Refuses settings without an endpoint, an endpoint that is not https, an unreadable public
  // key or running version, and a platform without a feed key.
  static UpdaterResult<ReleaseCheck> build(UpdaterSettings settings, std::string_view current_version);

  // None when the running version is current (or the feed answers 204 No Content).
  UpdaterResult<std::optional<PendingUpdate>> check() const;

 private:
  ReleaseCheck(UpdaterSettings settings, SemVer current, std::string current_text, MinisignPublicKey key)
      : settings_(std::move(settings)), current_(std::move(current)), current_text_(std::move(current_text)),
        public_key_(key) {}

  UpdaterSettings settings_;
  SemVer current_;
  std::string current_text_;
  MinisignPublicKey public_key_;
};

}  // namespace lumevrin::updater
