#include "core/rfc3339.hpp"

#include <cstdio>

namespace lumevrin {
namespace {

// Reads a text left to right; every reader consumes only on success.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  // Exactly `count` ASCII digits as a number.
  std::optional<int> number(std::size_t count) {
    if (text_.size() - position_ < count) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text_[position_ + i];
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    position_ += count;
    return value;
  }

  // One of `accepted`, answered; '\0' when the next character is none of them.
  char one_of(std::string_view accepted) {
    if (at_end() || accepted.find(text_[position_]) == std::string_view::npos) return '\0';
    return text_[position_++];
  }

  bool take(char expected) { return one_of(std::string_view(&expected, 1)) != '\0'; }

  // The digits of a fraction of a second (at least one); digits past the ninth are read and
  // dropped, as the instant holds nanoseconds.
  std::optional<std::chrono::nanoseconds> fraction() {
    std::int64_t nanos = 0;
    std::size_t digits = 0;
    while (!at_end() && text_[position_] >= '0' && text_[position_] <= '9') {
      if (digits < 9) nanos = nanos * 10 + (text_[position_] - '0');
      ++digits;
      ++position_;
    }
    if (digits == 0) return std::nullopt;
    for (std::size_t i = digits; i < 9; ++i) nanos *= 10;
    return std::chrono::nanoseconds(nanos);
  }

  bool at_end() const { return position_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

std::optional<std::chrono::year_month_day> read_date(Cursor& cursor) {
  const auto year = cursor.number(4);
  if (!year || !cursor.take('-')) return std::nullopt;
  const auto month = cursor.number(2);
  if (!month || !cursor.take('-')) return std::nullopt;
  const auto day = cursor.number(2);
  if (!day) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  if (!date.ok()) return std::nullopt;
  return date;
}

std::optional<std::chrono::seconds> read_time_of_day(Cursor& cursor) {
  const auto hours = cursor.number(2);
  if (!hours || !cursor.take(':')) return std::nullopt;
  const auto minutes = cursor.number(2);
  if (!minutes || !cursor.take(':')) return std::nullopt;
  const auto seconds = cursor.number(2);
  if (!seconds || *hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  return std::chrono::hours(*hours) + std::chrono::minutes(*minutes) + std::chrono::seconds(*seconds);
}

// How far local time is ahead of UTC.
std::optional<std::chrono::seconds> read_offset(Cursor& cursor) {
  if (cursor.one_of("Zz")) return std::chrono::seconds(0);
  const char sign = cursor.one_of("+-");
  if (!sign) return std::nullopt;
  const auto hours = cursor.number(2);
  if (!hours || !cursor.take(':')) return std::nullopt;
  const auto minutes = cursor.number(2);
  if (!minutes || *hours > 23 || *minutes > 59) return std::nullopt;
  const std::chrono::seconds offset = std::chrono::hours(*hours) + std::chrono::minutes(*minutes);
  return sign == '-' ? -offset : offset;
}

}  // namespace

UtcInstant UtcInstant::from(SystemTime time) {
  const auto whole = std::chrono::floor<std::chrono::seconds>(time);
  return {whole, std::chrono::duration_cast<std::chrono::nanoseconds>(time - whole)};
}

std::optional<UtcInstant> parse_rfc3339(std::string_view text) {
  Cursor cursor(text);
  const auto date = read_date(cursor);
  if (!date || !cursor.one_of("Tt ")) return std::nullopt;
  const auto time_of_day = read_time_of_day(cursor);
  if (!time_of_day) return std::nullopt;
  std::chrono::nanoseconds subsecond{0};
  if (cursor.take('.')) {
    const auto fraction = cursor.fraction();
    if (!fraction) return std::nullopt;
    subsecond = *fraction;
  }
  const auto offset = read_offset(cursor);
  if (!offset || !cursor.at_end()) return std::nullopt;
  return UtcInstant{std::chrono::sys_days(*date) + *time_of_day - *offset, subsecond};
}

std::string format_full_date(std::chrono::sys_days day) {
  const std::chrono::year_month_day date(day);
  char buffer[16];
  const int length = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace lumevrin
