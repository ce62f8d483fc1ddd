/*
 * Shows a desktop notification through libnotify, which is set up on first use, and reports
 * failures as error statuses.
 */
#include "window/desktop_notifier.hpp"

#include <libnotify/notify.h>

#include <mutex>
#include <string>

#include "core/app_identity.hpp"
#include "window/gobject_ref.hpp"

namespace lumevrin::window {

// Called from the reminder thread; libnotify talks to the bus on its own connection.
Status DesktopNotifier::notify(std::string_view title, std::string_view body) {
  // One mutex for all instances, because libnotify's setup is global to the process: the check and
  // the initialisation must not interleave between threads.
  static std::mutex mutex;
  std::lock_guard hold(mutex);
  // A failed initialisation is not remembered, so the next notification tries again.
  if (!notify_is_initted() && !notify_init(kProductName)) {
    return std::unexpected(AppError::other("notification service unavailable"));
  }
  auto notification = GObjectRef<NotifyNotification>::adopt(
      notify_notification_new(std::string(title).c_str(), std::string(body).c_str(), nullptr));
  GErrorHolder error;
  if (!notify_notification_show(notification.get(), error.out())) {
    return std::unexpected(AppError::other(error.message()));
  }
  return {};
}

}  // namespace lumevrin::window
