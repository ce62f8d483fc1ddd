/*
 * Pins down which date-time texts the parser accepts, the UTC instant each one yields, and how
 * full dates are written. Expected instants come from calendar arithmetic in utc(), independent of
 * the parser, and a refused text shows up as an empty optional.
 */
#include "core/rfc3339.hpp"

#include <gtest/gtest.h>

namespace lumevrin {
namespace {

using namespace std::chrono;

// Whole seconds and the sub-second part stay separate. A 64-bit count of nanoseconds from 1970
// reaches only about 292 years either way, too short for years 0 and 9999.
UtcInstant utc(year_month_day date, seconds time_of_day, nanoseconds subsecond = nanoseconds(0)) {
  return {sys_days(date) + time_of_day, subsecond};
}

struct ReadCase {
  const char* text;
  std::optional<UtcInstant> instant;
};

TEST(Rfc3339, ReadsDateTimesWithAnOffset) {
  const auto noon = utc(2025y / 3 / 10, 12h);
  // The offset is subtracted to reach UTC, which can change the date: 11:59 on 11 March at +23:59
  // is 12:00 on 10 March, and midnight on 1 June 1500 at +01:00 is 23:00 on 31 May.
  const ReadCase cases[] = {
      {"2025-03-10T12:00:00Z", noon},
      {"2025-03-10t12:00:00z", noon},
      {"2025-03-10 12:00:00+00:00", noon},
      {"2025-03-10T14:00:00+02:00", noon},
      {"2025-03-10T11:30:00-00:30", noon},
      {"2025-03-11T11:59:00+23:59", utc(2025y / 3 / 10, 12h)},
      {"2025-03-10T00:00:00-23:59", utc(2025y / 3 / 10, 23h + 59min)},
      {"2025-03-10T12:00:00.5Z", utc(2025y / 3 / 10, 12h, 500ms)},
      {"2025-03-10T12:00:00.000000001Z", utc(2025y / 3 / 10, 12h, 1ns)},
      // Digits past nanoseconds are read and dropped.
      {"2025-03-10T12:00:00.1234567899999+00:00", utc(2025y / 3 / 10, 12h, 123456789ns)},
      {"2024-02-29T23:59:59Z", utc(2024y / 2 / 29, 23h + 59min + 59s)},
      // Years the system clock's nanoseconds cannot hold.
      {"0000-01-01T00:00:00Z", utc(0y / 1 / 1, 0s)},
      {"9999-12-31T23:59:59Z", utc(9999y / 12 / 31, 23h + 59min + 59s)},
      {"1500-06-01T00:00:00+01:00", utc(1500y / 5 / 31, 23h)},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(parse_rfc3339(c.text), c.instant) << c.text;
}

TEST(Rfc3339, RefusesEveryOtherForm) {
  // Ranges are checked as well as shape: 29 February is refused in 2025 but read above for the
  // leap year 2024, and second 60 is refused even though leap seconds are written that way. The
  // last text has a two-byte UTF-8 letter where a digit belongs.
  for (const char* text : {"",
                           "2025-03-10",
                           "2025-03-10T12:00:00",
                           "2025-03-10T12:00Z",
                           "2025-03-10T12:00:00+02",
                           "2025-03-10T12:00:00+0200",
                           "2025-03-10T12:00:00.Z",
                           "2025-03-10T12:00:00Z ",
                           " 2025-03-10T12:00:00Z",
                           "2025-03-10  12:00:00Z",
                           "2025-03-10x12:00:00Z",
                           "2025-3-10T12:00:00Z",
                           "25-03-10T12:00:00Z",
                           "2025-02-29T12:00:00Z",
                           "2025-04-31T12:00:00Z",
                           "2025-13-01T12:00:00Z",
                           "2025-00-10T12:00:00Z",
                           "2025-03-00T12:00:00Z",
                           "2025-03-10T24:00:00Z",
                           "2025-03-10T12:60:00Z",
                           "2025-03-10T12:00:60Z",
                           "2025-03-10T12:00:00+24:00",
                           "2025-03-10T12:00:00-23:60",
                           "2025-03-10T12:00:00UTC",
                           "+2025-03-10T12:00:00Z",
                           "2025-03-10T12:00:00Z\n",
                           "2025-03-1\xc3\xa9T12:00:00Z"}) {
    EXPECT_EQ(parse_rfc3339(text), std::nullopt) << text;
  }
}

TEST(Rfc3339, ComparesAcrossOffsetsAndWithTheClock) {
  // 08:00 at -03:00 is 11:00 UTC, so it is the later instant although its text sorts first.
  EXPECT_LT(*parse_rfc3339("2025-01-05T09:00:00Z"), *parse_rfc3339("2025-01-05T08:00:00-03:00"));
  // 604,800 seconds are seven days of 86,400.
  EXPECT_EQ(*parse_rfc3339("2025-01-05T09:00:00Z") + seconds(604'800), *parse_rfc3339("2025-01-12T09:00:00Z"));
  const SystemTime clock = sys_days(2025y / 3 / 10) + 12h + 250ms;
  EXPECT_EQ(UtcInstant::from(clock), *parse_rfc3339("2025-03-10T12:00:00.25Z"));
  // The year 1200 lies outside the range of a nanosecond clock, so this order holds only if the
  // comparison does not squeeze both sides into one.
  EXPECT_LT(*parse_rfc3339("1200-01-01T00:00:00Z"), UtcInstant::from(clock));
}

TEST(Rfc3339, FormatsFullDates) {
  EXPECT_EQ(format_full_date(sys_days(2025y / 3 / 9)), "2025-03-09");
  // Years are padded to four digits, so year 0 still gives a ten-character date.
  EXPECT_EQ(format_full_date(sys_days(0y / 1 / 1)), "0000-01-01");
  EXPECT_EQ(format_full_date(sys_days(9999y / 12 / 31)), "9999-12-31");
}

}  // namespace
}  // namespace lumevrin
