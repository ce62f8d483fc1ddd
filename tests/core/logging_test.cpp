#include "core/logging.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lumevrin {
namespace {

// With LUMEVRIN_LOG set, records go to standard error; they quote the user's records (a
// reminder names its action's title), so the title is escaped as every outside text is. The
// setting is read once, so the record is written by a fresh process.
TEST(Logging, ARecordOnStandardErrorHasItsTextEscaped) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("LUMEVRIN_LOG", "1", 1);
        log_info("reminder", "Reminder fired for action: call\x1B[2J\xFF\n[WARN forged] line");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      R"(\[INFO reminder\] Reminder fired for action: call\\x1B\[2J\\xFF\\n\[WARN forged\] line)");
}

}  // namespace
}  // namespace lumevrin
