#pragma once

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.hpp"
#include "models/expected.hpp"

namespace lumevrin {

// A UTC instant as whole seconds since the epoch and the nanoseconds after them. The system
// clock's 64-bit nanoseconds reach only the years 1678 to 2261, while a stored date-time may
// name any year from 0000 to 9999 and is still before or after now.
struct UtcInstant {
  std::chrono::sys_seconds seconds{};
  std::chrono::nanoseconds subsecond{0};  // in [0, 1 s)

  static UtcInstant from(SystemTime time);
  UtcInstant operator+(std::chrono::seconds amount) const { return {seconds + amount, subsecond}; }
  auto operator<=>(const UtcInstant&) const = default;
};

// An RFC 3339 date-time as written, before any conversion to UTC.
struct Rfc3339DateTime {
  std::chrono::year_month_day date;
  std::chrono::seconds time_of_day{0};
  std::chrono::nanoseconds subsecond{0};  // in [0, 1 s)
  std::chrono::seconds offset{0};         // how far local time is ahead of UTC

  UtcInstant instant() const;
};

// Reads an RFC 3339 date-time with a time offset: "YYYY-MM-DD", then T, t or one blank, then
// "hh:mm:ss", an optional fraction of a second, then Z, z or "+hh:mm" / "-hh:mm", and nothing
// after. The date must exist, the time must be a time of day (no leap second) and the offset
// under 24 hours. Digits of the fraction past the ninth are read and dropped. Anything else
// (a date alone, a date-time without offset) fails with what is wrong, e.g. "trailing characters".
models::Expected<Rfc3339DateTime, std::string> read_rfc3339(std::string_view text);

// The instant that read_rfc3339 reads; none where it fails.
std::optional<UtcInstant> parse_rfc3339(std::string_view text);

// "YYYY-MM-DD" of a day between the years 0000 and 9999.
std::string format_full_date(std::chrono::sys_days day);

}  // namespace lumevrin
