#pragma once

#include "core/platform/app_handle.hpp"

namespace lumevrin::window {

// Desktop notifications through the session's notification service (libnotify).
class DesktopNotifier final : public Notifier {
 public:
  Status notify(std::string_view title, std::string_view body) override;
};

}  // namespace lumevrin::window
