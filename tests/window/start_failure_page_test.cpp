/*
 * Checks that the page shown when the start fails escapes markup in the message and writes its
 * newline as a visible \n, leaving no line break in the whole page.
 */
#include "window/start_failure_page.hpp"

#include <gtest/gtest.h>

namespace lumevrin::window {
namespace {

TEST(StartFailurePage, HoldsTheMessageOnOneLineAndAsText) {
  const std::string html = start_failure_html("The database /tmp/<b>\n&x/lumevrin.db was not found.");
  EXPECT_NE(html.find("<p id=\"start-failure\">The database /tmp/&lt;b&gt;\\n&amp;x/lumevrin.db was not found.</p>"),
            std::string::npos)
      << html;
  EXPECT_EQ(html.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace lumevrin::window
