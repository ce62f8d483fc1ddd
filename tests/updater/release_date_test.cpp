/*
 * Checks the path of a release date from the feed's RFC 3339 text through parse_release_date to
 * the form format_pub_date writes. One table holds accepted spellings, the other refusals with
 * their exact reasons.
 */
#include <gtest/gtest.h>

#include "services/updater/feed/release_date.hpp"

namespace lumevrin::updater {
namespace {

TEST(ReleaseDateTest, WritesThePubDateForm) {
  // The hour loses its leading zero, the fraction its trailing ones, though one digit stays: .250
  // becomes .25 and no fraction .0. The offset gains seconds, and the time is not converted to
  // UTC: 14:05 at +01:00 stays 14:05.
  const std::pair<const char*, const char*> cases[] = {
      {"2025-06-01T09:30:00Z", "2025-06-01 9:30:00.0 +00:00:00"},
      {"2025-11-20T14:05:07.250+01:00", "2025-11-20 14:05:07.25 +01:00:00"},
      {"2025-06-01T09:05:00.100000000Z", "2025-06-01 9:05:00.1 +00:00:00"},
      {"2025-06-01T00:00:09.000000001-05:30", "2025-06-01 0:00:09.000000001 -05:30:00"},
      {"0999-02-28t23:59:59.5+00:00", "0999-02-28 23:59:59.5 +00:00:00"},
      {"2024-02-29 12:00:00-00:00", "2024-02-29 12:00:00.0 +00:00:00"},
  };
  for (const auto& [feed, expected] : cases) {
    auto date = parse_release_date(feed);
    ASSERT_TRUE(date.has_value()) << feed << ": " << date.error();
    EXPECT_EQ(format_pub_date(*date), expected) << feed;
  }
}

TEST(ReleaseDateTest, RefusesWhatIsNotAnRfc3339DateTimeSayingWhy) {
  // 2025 is not a leap year, so its February 29 is refused while that of 2024 passes above.
  const std::pair<const char*, const char*> cases[] = {
      {"", "expected YYYY-MM-DDTHH:MM:SS"},
      {"2025-06-01", "expected YYYY-MM-DDTHH:MM:SS"},
      {"2025-06-01T09:30:00", "expected an offset"},
      {"2025-13-01T00:00:00Z", "a field is out of range"},
      {"2025-02-29T00:00:00Z", "a field is out of range"},
      {"2025-06-01T24:00:00Z", "a field is out of range"},
      {"2025-06-01T09:30:00.Z", "empty fraction"},
      {"2025-06-01T09:30:00+0100", "expected +HH:MM"},
      {"2025-06-01T09:30:00+24:00", "offset out of range"},
      {"2025-06-01T09:30:00Z trailing", "trailing characters"},
  };
  for (const auto& [text, why] : cases) {
    const auto date = parse_release_date(text);
    ASSERT_FALSE(date.has_value()) << text;
    EXPECT_EQ(date.error(), "invalid RFC 3339 date-time \"" + std::string(text) + "\": " + why);
  }
}

}  // namespace
}  // namespace lumevrin::updater
