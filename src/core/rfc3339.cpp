/*
 * Reads and writes date-times in RFC 3339 form. A Cursor walks the text once, and read_rfc3339
 * chains its readers so that the first one to fail ends the parse. The parts are kept as written,
 * and conversion to UTC waits until instant() is called. parse_rfc3339 joins both steps and drops
 * the text of the error.
 */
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
    // position_ never passes the end of the text, so this unsigned subtraction cannot wrap round.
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
      // Stopping at nine digits keeps the value below 1,000,000,000 however long the fraction is,
      // while the count and the position still advance.
      if (digits < 9) nanos = nanos * 10 + (text_[position_] - '0');
      ++digits;
      ++position_;
    }
    if (digits == 0) return std::nullopt;
    // Pads a short fraction to nine digits: ".25" leaves 25 after two digits, and seven more
    // factors of ten make 250,000,000 ns.
    for (std::size_t i = digits; i < 9; ++i) nanos *= 10;
    return std::chrono::nanoseconds(nanos);
  }

  bool at_end() const { return position_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

using Failure = std::unexpected<std::string>;

// Two-digit hours and minutes, "hh:mm".
bool read_hours_minutes(Cursor& cursor, int& hours, int& minutes) {
  const auto h = cursor.number(2);
  if (!h || !cursor.take(':')) return false;
  const auto m = cursor.number(2);
  if (!m) return false;
  hours = *h;
  minutes = *m;
  return true;
}

// How far local time is ahead of UTC.
models::Expected<std::chrono::seconds, std::string> read_offset(Cursor& cursor) {
  if (cursor.one_of("Zz")) return std::chrono::seconds(0);
  const char sign = cursor.one_of("+-");
  if (!sign) return Failure("expected an offset");
  int hours = 0;
  int minutes = 0;
  if (!read_hours_minutes(cursor, hours, minutes)) return Failure("expected +HH:MM");
  if (hours > 23 || minutes > 59) return Failure("offset out of range");
  const std::chrono::seconds offset = std::chrono::hours(hours) + std::chrono::minutes(minutes);
  // "-05:30" gives -19,800 s, since local time there is behind UTC.
  return sign == '-' ? -offset : offset;
}

}  // namespace

UtcInstant UtcInstant::from(SystemTime time) {
  // floor, unlike a cast, rounds towards the past, which keeps the subsecond non-negative before
  // the epoch: -0.25 s becomes -1 s and 750,000,000 ns.
  const auto whole = std::chrono::floor<std::chrono::seconds>(time);
  return {whole, std::chrono::duration_cast<std::chrono::nanoseconds>(time - whole)};
}

UtcInstant Rfc3339DateTime::instant() const {
  // Local time is ahead by the offset, so it is subtracted: 2024-01-01T01:00:00+02:00 is
  // 2023-12-31T23:00:00 in UTC. Offsets are whole seconds, so the subsecond passes through
  // unchanged.
  return {std::chrono::sys_days(date) + time_of_day - offset, subsecond};
}

models::Expected<Rfc3339DateTime, std::string> read_rfc3339(std::string_view text) {
  Cursor cursor(text);
  const auto year = cursor.number(4);
  // From here each part is read only if the one before it was, so a failure leaves every later
  // part empty. The one test of seconds below therefore covers the whole chain, and year, month
  // and day may be dereferenced after it.
  const auto month = year && cursor.take('-') ? cursor.number(2) : std::nullopt;
  const auto day = month && cursor.take('-') ? cursor.number(2) : std::nullopt;
  int hours = 0;
  int minutes = 0;
  const bool hours_read = day && cursor.one_of("Tt ") && read_hours_minutes(cursor, hours, minutes);
  const auto seconds = hours_read && cursor.take(':') ? cursor.number(2) : std::nullopt;
  if (!seconds) return Failure("expected YYYY-MM-DDTHH:MM:SS");
  Rfc3339DateTime read;
  if (cursor.take('.')) {
    const auto fraction = cursor.fraction();
    if (!fraction) return Failure("empty fraction");
    read.subsecond = *fraction;
  }
  auto offset = read_offset(cursor);
  if (!offset) return std::unexpected(offset.error());
  if (!cursor.at_end()) return Failure("trailing characters");
  read.date = std::chrono::year_month_day{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                          std::chrono::day(static_cast<unsigned>(*day))};
  // Values are checked only after the syntax: "2023-02-29T00:00:00Z" parses, then fails because
  // ok() knows the date does not exist.
  if (!read.date.ok() || hours > 23 || minutes > 59 || *seconds > 59) return Failure("a field is out of range");
  read.time_of_day = std::chrono::hours(hours) + std::chrono::minutes(minutes) + std::chrono::seconds(*seconds);
  read.offset = *offset;
  return read;
}

std::optional<UtcInstant> parse_rfc3339(std::string_view text) {
  const auto read = read_rfc3339(text);
  if (!read) return std::nullopt;
  return read->instant();
}

std::string format_full_date(std::chrono::sys_days day) {
  const std::chrono::year_month_day date(day);
  char buffer[16];
  // Ten characters and the terminator fit the 16 bytes for the years 0000 to 9999.
  const int length = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace lumevrin
