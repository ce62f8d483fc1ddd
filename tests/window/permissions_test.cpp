/*
 * Checks the rules that decide which facility calls a window may make and which addresses the
 * opener takes. A table of calls runs against the admission function, the grant list is expanded
 * into full command names and counted, and the address filter, the glob matcher and the refusal
 * text are tested directly. Each test calls plain functions and shares no state with the others.
 */
#include "window/permissions.hpp"

#include <gtest/gtest.h>

#include <set>

#include "window/main_window_grants.hpp"

namespace lumevrin::window {
namespace {

// One call and its expected verdict. The local flag is false for a page from elsewhere, which is
// refused even in the main window.
struct AdmissionCase {
  std::string_view command;
  std::string_view window;
  bool local;
  bool admitted;
};

class FacilityAdmission : public ::testing::TestWithParam<AdmissionCase> {};

TEST_P(FacilityAdmission, FollowsTheWindowsGrant) {
  const auto& c = GetParam();
  EXPECT_EQ(facility_call_admitted(c.command, c.window, c.local), c.admitted) << c.command;
}

// Grants go by command, not by facility: the dialog facility admits "message" but refuses "ask".
// The window name must match whole, so "main2" gains nothing from "main".
INSTANTIATE_TEST_SUITE_P(
    Table, FacilityAdmission,
    ::testing::Values(
        // What the page calls.
        AdmissionCase{"plugin:dialog|open", "main", true, true},
        AdmissionCase{"plugin:dialog|save", "main", true, true},
        AdmissionCase{"plugin:app|version", "main", true, true},
        AdmissionCase{"plugin:opener|open_url", "main", true, true},
        AdmissionCase{"plugin:dialog|message", "main", true, true},
        AdmissionCase{"plugin:window|internal_toggle_maximize", "main", true, true},
        // Revealing a file and changing the window are not granted.
        AdmissionCase{"plugin:opener|reveal_item_in_dir", "main", true, false},
        AdmissionCase{"plugin:window|set_size", "main", true, false},
        AdmissionCase{"plugin:window|set_position", "main", true, false},
        AdmissionCase{"plugin:window|hide", "main", true, false},
        AdmissionCase{"plugin:window|set_decorations", "main", true, false},
        AdmissionCase{"plugin:window|close", "main", true, false},
        AdmissionCase{"plugin:dialog|ask", "main", true, false},
        AdmissionCase{"plugin:shell|open", "main", true, false},
        // Another window or a page from elsewhere gets nothing.
        AdmissionCase{"plugin:app|version", "other", true, false},
        AdmissionCase{"plugin:app|version", "main2", true, false},
        AdmissionCase{"plugin:dialog|open", "main", false, false},
        // Malformed names.
        AdmissionCase{"plugin:dialog", "main", true, false},
        AdmissionCase{"plugin:|open", "main", true, false},
        AdmissionCase{"dialog|open", "main", true, false}));

TEST(Permissions, ResolveTo119CommandsWithDoubledGrants) {
  // A set keeps one copy of a command that several grants list, so the total is of distinct names;
  // the repeats show only in the grant counts below.
  std::set<std::string> commands;
  for (const auto& grant : kMainWindowGrants) {
    for (const auto& command : grant.commands) {
      commands.insert("plugin:" + std::string(grant.facility) + "|" + std::string(command));
    }
  }
  EXPECT_EQ(commands.size(), 119u);
  EXPECT_EQ(grant_count("plugin:dialog|open"), 2);
  EXPECT_EQ(grant_count("plugin:dialog|save"), 2);
  EXPECT_EQ(grant_count("plugin:notification|notify"), 2);
  EXPECT_EQ(grant_count("plugin:dialog|message"), 1);
  EXPECT_EQ(grant_count("plugin:process|restart"), 1);
}

// A mail program attaches the file that an attach (or attachment, file…) field names to the
// draft: a mailto address may carry only plain header fields.
TEST(Permissions, OpenerScopeAdmitsWebAndPlainMailOnly) {
  // Header names may be in capitals, as "CC" is, and a value may hold escapes, as "x%3Dy" does. An
  // address may also leave the recipient to a "to" field.
  for (auto url : {"https://example.com", "http://example.com/a?b", "mailto:a@b.c",
                   "mailto:a@b.c?subject=Hi&CC=c@d.e&body=x%3Dy", "mailto:?to=a@b.c&bcc=d@e.f"}) {
    EXPECT_TRUE(opener_url_allowed(url)) << url;
  }
  for (auto url : {"ftp://example.com", "file:///etc/passwd", "javascript:alert(1)", "HTTPS://example.com",
                   "lumevrin://localhost/", "", "http:/x", "tel:+33123", "mailto:a@b.c?attach=/etc/passwd",
                   "mailto:a@b.c?subject=x&Attachment=file:///home/u/.ssh/id_rsa", "mailto:a@b.c?subject=x;attach=/x",
                   "mailto:a@b.c?%61ttach=/x", "mailto:a@b.c?file=/x"}) {
    EXPECT_FALSE(opener_url_allowed(url)) << url;
  }
}

TEST(Permissions, GlobMatchesStarsAndSingleCharacters) {
  EXPECT_TRUE(glob_match("main", "main"));
  EXPECT_FALSE(glob_match("main", "mainx"));
  // The first star takes "b" and the second "d". A star may also match nothing, while a question
  // mark needs exactly one character, so "a?c" fails on "ac".
  EXPECT_TRUE(glob_match("a*c*e", "abcde"));
  EXPECT_TRUE(glob_match("*", ""));
  EXPECT_TRUE(glob_match("a?c", "abc"));
  EXPECT_FALSE(glob_match("a?c", "ac"));
  EXPECT_FALSE(glob_match("*x", "abc"));
}

TEST(Permissions, RefusalText) {
  EXPECT_EQ(acl_refusal("plugin:window|set_size"), "Command plugin:window|set_size not allowed by ACL");
}

}  // namespace
}  // namespace lumevrin::window
