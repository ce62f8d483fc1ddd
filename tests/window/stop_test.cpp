#include <gtest/gtest.h>

#include "window/stop.hpp"

namespace lumevrin::window {
namespace {

// The config folder's message is stopped with before any page: it must not reverse either.
TEST(StopDeathTest, PrintsTheMessageWithItsControlsEscaped) {
  // Other tests of the program leave threads running: a bare fork would copy them mid-step.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(stop("could not resolve app config dir: /home/\xE2\x80\xAEgpj\nx", 3), ::testing::ExitedWithCode(3),
              "^could not resolve app config dir: /home/\\\\u202Egpj\\\\nx\n$");
}

}  // namespace
}  // namespace lumevrin::window
