/*
 * Supplies the program's time and its random ids. Time is read through now(), which takes
 * clock_mutex and asks the replacement clock if one is set, else the system clock. Formatting and
 * id creation use neither the mutex nor that clock.
 */
#include "core/clock.hpp"

#include <uuid/uuid.h>

#include <cstdio>
#include <ctime>
#include <mutex>

namespace lumevrin {
namespace {

std::mutex clock_mutex;
std::function<SystemTime()> test_clock;

}  // namespace

SystemTime now() {
  std::lock_guard hold(clock_mutex);
  // The replacement runs while clock_mutex is held, so it must not call now() or set the clock
  // itself: std::mutex cannot be locked twice by one thread.
  return test_clock ? test_clock() : std::chrono::system_clock::now();
}

void set_clock_for_testing(std::function<SystemTime()> clock) {
  std::lock_guard hold(clock_mutex);
  test_clock = std::move(clock);
}

void reset_clock_for_testing() { set_clock_for_testing(nullptr); }

std::string format_timestamp(SystemTime time) {
  using namespace std::chrono;
  const auto since_epoch = time.time_since_epoch();
  // Rounding down, not toward zero, keeps the fraction non-negative before 1970 too: -0.25 s gives
  // second -1 and 750'000'000 ns, written as .750.
  auto seconds = floor<std::chrono::seconds>(since_epoch);
  const auto nanos = duration_cast<nanoseconds>(since_epoch - seconds).count();
  const std::time_t whole = seconds.count();
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char buffer[64];
  int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", utc.tm_year + 1900,
                             utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  std::string text(buffer, static_cast<std::size_t>(length));
  if (nanos != 0) {
    // The shortest exact form wins: 120'000'000 ns gives .120, 250'000 ns gives .000250 and 1'500
    // ns gives .000001500.
    if (nanos % 1'000'000 == 0) {
      length = std::snprintf(buffer, sizeof buffer, ".%03lld", static_cast<long long>(nanos / 1'000'000));
    } else if (nanos % 1'000 == 0) {
      length = std::snprintf(buffer, sizeof buffer, ".%06lld", static_cast<long long>(nanos / 1'000));
    } else {
      length = std::snprintf(buffer, sizeof buffer, ".%09lld", static_cast<long long>(nanos));
    }
    text.append(buffer, static_cast<std::size_t>(length));
  }
  text += "+00:00";
  return text;
}

std::string new_id() {
  uuid_t raw;
  uuid_generate_random(raw);
  char text[37];
  uuid_unparse_lower(raw, text);
  return text;
}

}  // namespace lumevrin
