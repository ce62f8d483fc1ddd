#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/app_error.hpp"
#include "core/platform/app_handle.hpp"

namespace lumevrin::services {

// One row of the reminder query.
struct UpcomingAction {
  std::string id;
  std::string title;
  std::string scheduled_date;
};

using NotifiedSet = std::unordered_set<std::string>;

inline constexpr int64_t kDefaultLeadTimeHours = 24;

// The setting's text as a lead time: an optional sign and ASCII digits within 64 bits, else none.
std::optional<int64_t> parse_lead_time(std::string_view text);
// "Action prévue le " + the date part of the scheduled date.
std::string reminder_body(std::string_view scheduled_date);

// One pass: its own connection to `db_path` (a missing file is an error, never made anew), the
// actions due within the lead time, one notification for each not yet announced today.
Status check_reminders(Notifier& notifier, const std::filesystem::path& db_path, NotifiedSet& notified);

// The time between passes, and before the first one.
inline constexpr std::chrono::seconds kReminderInterval{60};

// The reminder thread's loop, with its sleep and interval made replaceable for tests. Each pass
// asks for the database in use, so a move of the database is followed at once.
class ReminderLoop {
 public:
  using Sleep = std::function<void(std::chrono::seconds)>;
  // The database in use; none, and so no pass, once the program no longer uses one.
  using DatabasePath = std::function<std::optional<std::filesystem::path>()>;
  ReminderLoop(Notifier& notifier, DatabasePath db_path, Sleep sleep,
               std::chrono::seconds interval = kReminderInterval);

  // Sleeps one interval, starts a new day's set when the UTC day changed, runs a pass; no pass
  // once `stop` is requested.
  void tick(std::stop_token stop = {});
  // Passes until `stop` is requested; the sleep is to wake up on that request.
  void run(std::stop_token stop);
  const NotifiedSet& notified() const { return notified_; }

 private:
  Notifier& notifier_;
  DatabasePath db_path_;
  Sleep sleep_;
  std::chrono::seconds interval_;
  NotifiedSet notified_;
  int remembered_day_;
};

// Starts the reminder thread as the state's `reminder`, which `shut_down` stops. Only
// end-to-end tests pass an interval other than the default.
void spawn_reminder_thread(AppHandle& app, std::chrono::seconds interval = kReminderInterval);

}  // namespace lumevrin::services
