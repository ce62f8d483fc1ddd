/*
 * Checks SemVer's ordering, its text form and the inputs it refuses, using precedence as Semantic
 * Versioning defines it.
 */
#include <gtest/gtest.h>

#include "services/updater/feed/semver.hpp"

namespace lumevrin::updater {
namespace {

SemVer v(const char* text) {
  auto version = SemVer::parse(text);
  EXPECT_TRUE(version.has_value()) << text;
  return version.value_or(SemVer{});
}

TEST(SemVerTest, OrdersByPrecedence) {
  // Each version ranks strictly below the next.
  const char* ascending[] = {"0.9.9",        "1.0.0-alpha",      "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                             "1.0.0-beta.2", "1.0.0-beta.11",    "1.0.0-rc.1",    "1.0.0",            "1.2.0",
                             "1.2.1",        "1.2.10",           "1.3.0",         "2.0.0",            "10.0.0"};
  // Only neighbours are compared. Numeric parts compare as numbers, so beta.2 is below beta.11,
  // and a number ranks below a word, so alpha.1 is below alpha.beta.
  for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
    EXPECT_LT(v(ascending[i]), v(ascending[i + 1])) << ascending[i] << " < " << ascending[i + 1];
  }
  // Build metadata does not count in comparisons, yet to_string() keeps it.
  EXPECT_EQ(v("1.2.1+build.5"), v("1.2.1"));
  EXPECT_EQ(v("1.3.0-rc.1+x").to_string(), "1.3.0-rc.1+x");
}

TEST(SemVerTest, RefusesWhatIsNotAVersion) {
  // The last text has a major number of twenty nines, more than 64 bits can hold.
  for (const char* text : {"", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.2.x", "1.2.3-", "1.2.3-01", "1..3",
                           "1.2.3+", "99999999999999999999.0.0"}) {
    auto version = SemVer::parse(text);
    ASSERT_FALSE(version.has_value()) << text;
    EXPECT_EQ(version.error().kind(), UpdaterError::Kind::Version) << text;
    EXPECT_FALSE(version.error().display().empty()) << text;
  }
}

}  // namespace
}  // namespace lumevrin::updater
