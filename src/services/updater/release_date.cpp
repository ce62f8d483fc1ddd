/*
 * Turns an RFC 3339 date-time into a ReleaseDate and prints such a date as text. Parsing moves a
 * Reader once from left to right, each step consuming only what it matched, and a mismatch ends in
 * an error that quotes the input. The date and time ranges are checked last, when the whole text
 * has the right shape.
 */
#include "services/updater/release_date.hpp"

#include <cstdio>
#include <cstdlib>

namespace lumevrin::updater {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // A failure leaves the position where it was, but `value` may already hold a partial number:
  // "12x" read with a count of 3 leaves 12.
  bool digits(size_t count, int& value) {
    if (position_ + count > text_.size()) return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
      char c = text_[position_ + i];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    position_ += count;
    return true;
  }
  bool literal(char expected) {
    if (position_ >= text_.size() || text_[position_] != expected) return false;
    ++position_;
    return true;
  }
  bool one_of(std::string_view accepted, char& found) {
    if (position_ >= text_.size() || accepted.find(text_[position_]) == std::string_view::npos) return false;
    found = text_[position_++];
    return true;
  }
  bool at_digit() const { return position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9'; }
  bool done() const { return position_ == text_.size(); }

 private:
  std::string_view text_;
  size_t position_ = 0;
};

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table.
int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

std::unexpected<std::string> invalid(std::string_view text, std::string_view why) {
  return std::unexpected("invalid RFC 3339 date-time \"" + std::string(text) + "\": " + std::string(why));
}

}  // namespace

models::Expected<ReleaseDate, std::string> parse_release_date(std::string_view text) {
  Reader in(text);
  ReleaseDate date;
  char separator = 0;
  if (!in.digits(4, date.year) || !in.literal('-') || !in.digits(2, date.month) || !in.literal('-') ||
      !in.digits(2, date.day) || !in.one_of("Tt ", separator) || !in.digits(2, date.hour) || !in.literal(':') ||
      !in.digits(2, date.minute) || !in.literal(':') || !in.digits(2, date.second)) {
    return invalid(text, "expected YYYY-MM-DDTHH:MM:SS");
  }
  if (in.literal('.')) {
    if (!in.at_digit()) return invalid(text, "empty fraction");
    // Digits past the ninth are below a nanosecond and are dropped.
    int scale = 100'000'000;
    while (in.at_digit()) {
      int digit = 0;
      in.digits(1, digit);
      date.nanosecond += static_cast<uint32_t>(digit * scale);
      // The scale reaches 0 after the ninth digit, so later ones are consumed but add nothing. For
      // ".25" the loop adds 200000000, then 50000000.
      scale /= 10;
    }
  }
  char zone = 0;
  if (!in.one_of("Zz+-", zone)) return invalid(text, "expected an offset");
  if (zone == '+' || zone == '-') {
    int hours = 0;
    int minutes = 0;
    if (!in.digits(2, hours) || !in.literal(':') || !in.digits(2, minutes)) return invalid(text, "expected +HH:MM");
    if (hours > 23 || minutes > 59) return invalid(text, "offset out of range");
    // "-05:30" gives -(5 * 3600 + 30 * 60) = -19800.
    date.offset_seconds = (hours * 3600 + minutes * 60) * (zone == '-' ? -1 : 1);
  }
  if (!in.done()) return invalid(text, "trailing characters");
  // The month test must come before days_in_month, which relies on it. 2024-02-29 passes and
  // 2023-02-29 fails; a leap second written as 60 is refused.
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > days_in_month(date.year, date.month) ||
      date.hour > 23 || date.minute > 59 || date.second > 59) {
    return invalid(text, "a field is out of range");
  }
  return date;
}

std::string format_pub_date(const ReleaseDate& date) {
  char fraction[16];
  std::snprintf(fraction, sizeof fraction, "%09u", date.nanosecond);
  // Padding to nine digits keeps the leading zeros: 5000000 becomes "005000000", then "005". One
  // digit stays, so zero prints as "0".
  std::string trimmed(fraction);
  while (trimmed.size() > 1 && trimmed.back() == '0') trimmed.pop_back();
  // The sign is printed on its own, so the parts are taken from the absolute value: -19800 prints
  // as "-05:30:00".
  const int offset = std::abs(date.offset_seconds);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %d:%02d:%02d.%s %c%02d:%02d:%02d", date.year, date.month, date.day,
                date.hour, date.minute, date.second, trimmed.c_str(), date.offset_seconds < 0 ? '-' : '+',
                offset / 3600, offset % 3600 / 60, offset % 60);
  return text;
}

}  // namespace lumevrin::updater
