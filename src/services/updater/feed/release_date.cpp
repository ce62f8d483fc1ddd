/*
 * Turns the feed's RFC 3339 text into a ReleaseDate and prints one in the status's own form.
 * Neither direction converts to UTC: the offset travels beside the local date and time.
 */
#include "services/updater/feed/release_date.hpp"

#include <cstdio>

namespace lumevrin::updater {

models::Expected<ReleaseDate, std::string> parse_release_date(std::string_view text) {
  auto read = read_rfc3339(text);
  if (!read) return std::unexpected("invalid RFC 3339 date-time \"" + std::string(text) + "\": " + read.error());
  return *read;
}

std::string format_pub_date(const ReleaseDate& date) {
  char fraction[16];
  // Padding to nine digits keeps the leading zeros that carry the value: a count of 7000000
  // becomes "007000000" and is then trimmed to "007".
  std::snprintf(fraction, sizeof fraction, "%09lld", static_cast<long long>(date.subsecond.count()));
  std::string trimmed(fraction);
  while (trimmed.size() > 1 && trimmed.back() == '0') trimmed.pop_back();
  const std::chrono::hh_mm_ss time(date.time_of_day);
  // hh_mm_ss splits the absolute value and keeps the sign apart, so an offset of -05:30 prints one
  // minus sign and then 05:30:00.
  const std::chrono::hh_mm_ss offset(date.offset);
  char text[96];
  std::snprintf(text, sizeof text, "%s %lld:%02lld:%02lld.%s %c%02lld:%02lld:%02lld",
                format_full_date(std::chrono::sys_days(date.date)).c_str(), static_cast<long long>(time.hours().count()),
                static_cast<long long>(time.minutes().count()), static_cast<long long>(time.seconds().count()),
                trimmed.c_str(), offset.is_negative() ? '-' : '+', static_cast<long long>(offset.hours().count()),
                static_cast<long long>(offset.minutes().count()), static_cast<long long>(offset.seconds().count()));
  return text;
}

}  // namespace lumevrin::updater
