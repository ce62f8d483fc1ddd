#include "services/reminder/reminder.hpp"

#include <charconv>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <ctime>
#include <thread>
#include <vector>

#include "core/app_state.hpp"
#include "core/clock.hpp"
#include "core/escaped_controls.hpp"
#include "core/logging.hpp"
#include "core/sqlite/connection.hpp"

namespace lumevrin::services {
namespace {

constexpr std::string_view kLogTarget = "lumevrin_services::reminder";

constexpr const char* kUpcomingActionsSql =
    "SELECT id, title, scheduled_date FROM actions\n"
    "         WHERE status != 'done'\n"
    "           AND scheduled_date >= ?1\n"
    "           AND scheduled_date <= ?2\n"
    "         ORDER BY scheduled_date ASC\n"
    "         LIMIT 20";

// Date-times the program handles reach the year ±262143; a window end beyond that (or an
// hour count whose span overflows) is no window at all, and the default applies.
constexpr int64_t kMaxSpanSeconds = INT64_MAX / 1000;
constexpr int64_t kMaxEpochSeconds = 8'210'266'876'799LL;  // +262143-12-31T23:59:59
constexpr int64_t kMinEpochSeconds = -8'334'601'228'800LL;  // -262143-01-01T00:00:00

std::optional<SystemTime> window_end(SystemTime start, int64_t hours) {
  if (hours > kMaxSpanSeconds / 3600 || hours < -kMaxSpanSeconds / 3600) return std::nullopt;
  const int64_t start_seconds =
      std::chrono::duration_cast<std::chrono::seconds>(start.time_since_epoch()).count();
  const int64_t end_seconds = start_seconds + hours * 3600;
  if (end_seconds > kMaxEpochSeconds || end_seconds < kMinEpochSeconds) return std::nullopt;
  return start + std::chrono::hours(hours);
}

int64_t read_lead_time(sqlite::Connection& connection) {
  auto query = connection.prepare("SELECT value FROM settings WHERE key = 'reminder_lead_time_hours'");
  if (!query) return kDefaultLeadTimeHours;
  auto row = query->step();
  if (!row || !*row) return kDefaultLeadTimeHours;
  auto text = query->text(0);
  if (!text) return kDefaultLeadTimeHours;
  return parse_lead_time(*text).value_or(kDefaultLeadTimeHours);
}

// Rows that cannot be read are skipped and a stepping error ends the list: a pass announces
// what it could read rather than nothing.
Result<std::vector<UpcomingAction>> read_upcoming(sqlite::Connection& connection, const std::string& from,
                                                  const std::string& to) {
  auto query = connection.prepare(kUpcomingActionsSql);
  if (!query) return std::unexpected(query.error());
  if (auto bound = query->bind_all(from, to); !bound) return std::unexpected(bound.error());
  std::vector<UpcomingAction> rows;
  while (true) {
    auto row = query->step();
    if (!row || !*row) break;
    auto id = query->text(0);
    auto title = query->text(1);
    auto scheduled = query->text(2);
    if (!id || !title || !scheduled) continue;
    rows.push_back({std::move(*id), std::move(*title), std::move(*scheduled)});
  }
  return rows;
}

int utc_day_of_year() {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now());
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return utc.tm_yday + 1;
}

}  // namespace

std::optional<int64_t> parse_lead_time(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Parse with the sign attached so that the most negative value still fits.
  std::string signed_text = negative ? "-" + std::string(digits) : std::string(digits);
  int64_t value = 0;
  const auto parsed = std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), value);
  if (parsed.ec != std::errc() || parsed.ptr != signed_text.data() + signed_text.size()) return std::nullopt;
  return value;
}

std::string reminder_body(std::string_view scheduled_date) {
  std::string_view date_part = scheduled_date;
  // Cut only on a character boundary: a continuation byte (10xxxxxx) at the cut keeps the text whole.
  if (scheduled_date.size() > 10 && (static_cast<unsigned char>(scheduled_date[10]) & 0xC0) != 0x80) {
    date_part = scheduled_date.substr(0, 10);
  }
  return "Action pr\xC3\xA9vue le " + std::string(date_part);
}

Status check_reminders(Notifier& notifier, const std::filesystem::path& db_path, NotifiedSet& notified) {
  auto connection = sqlite::Connection::open(db_path.string(), sqlite::IfMissing::fail);
  if (!connection) return std::unexpected(connection.error());
  if (auto pragma = connection->execute_batch("PRAGMA foreign_keys = ON;"); !pragma) return pragma;

  const int64_t lead_time = read_lead_time(*connection);
  const SystemTime start = now();
  auto end = window_end(start, lead_time);
  if (!end) end = window_end(start, kDefaultLeadTimeHours);

  auto upcoming = read_upcoming(*connection, format_timestamp(start), format_timestamp(*end));
  if (!upcoming) return std::unexpected(upcoming.error());
  for (const auto& action : *upcoming) {
    if (notified.contains(action.id)) continue;
    // A notification that cannot be shown is not retried before the day changes.
    (void)notifier.notify(action.title, reminder_body(action.scheduled_date));
    notified.insert(action.id);
    log_info(kLogTarget, "Reminder fired for action: " + action.title);
  }
  return {};
}

ReminderLoop::ReminderLoop(Notifier& notifier, DatabasePath db_path, Sleep sleep,
                           std::chrono::seconds interval)
    : notifier_(notifier),
      db_path_(std::move(db_path)),
      sleep_(std::move(sleep)),
      interval_(interval),
      remembered_day_(utc_day_of_year()) {}

void ReminderLoop::tick(std::stop_token stop) {
  sleep_(interval_);
  if (stop.stop_requested()) return;
  if (const int today = utc_day_of_year(); today != remembered_day_) {
    notified_.clear();
    remembered_day_ = today;
  }
  const auto db_path = db_path_();
  if (!db_path) return;
  if (auto pass = check_reminders(notifier_, *db_path, notified_); !pass) {
    log_warn(kLogTarget, "Reminder check failed: " + pass.error().display());
  }
}

void ReminderLoop::run(std::stop_token stop) {
  while (!stop.stop_requested()) tick(stop);
}

void spawn_reminder_thread(AppHandle& app, std::chrono::seconds interval) {
  Notifier& notifier = app.notifier();
  AppState& state = *app.state();
  // The path changes with the connection, under its lock, when the database moves. A file that
  // another program replaced is read no more: its connection of its own would find the old
  // file's log beside the new one.
  auto database_in_use = [&state]() -> std::optional<std::filesystem::path> {
    auto db = lock_db(state);
    if (!db) return std::nullopt;
    return state.db_path;
  };
  try {
    state.reminder = std::jthread([&notifier, database_in_use, interval](std::stop_token stop) {
      // Wakes at once when the program ends: nothing else is waited for.
      auto sleep = [stop](std::chrono::seconds pause) {
        std::mutex mutex;
        std::condition_variable_any woken;
        std::unique_lock hold(mutex);
        (void)woken.wait_for(hold, stop, pause, [] { return false; });
      };
      ReminderLoop loop(notifier, database_in_use, sleep, interval);
      loop.run(stop);
    });
  } catch (const std::system_error& error) {
    // Without its reminder thread the program would silently stop announcing due actions.
    std::fprintf(stderr, "failed to spawn thread: %s\n", escaped_controls(error.what()).c_str());
    std::exit(101);
  }
}

}  // namespace lumevrin::services
