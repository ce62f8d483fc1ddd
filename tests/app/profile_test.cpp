/*
 * Checks how the stored user profile is made from three sources: the command line, the setting
 * already stored and the account's real name. Given members win, stored ones come next, and the
 * real name serves only when no profile is stored. Results are read back through the setting
 * command, as the page does.
 */
#include <gtest/gtest.h>

#include "app/profile.hpp"
#include "support/test_app.hpp"

namespace lumevrin {
namespace {

using nlohmann::json;
using testing::TestApp;

// The profile as the page reads it: get_setting through the dispatch.
json stored_profile(TestApp& app) {
  // The setting holds JSON as text, hence the second parse; an absent setting stays null.
  const json value = app.ok("get_setting", {{"key", "current_user"}});
  return value.is_null() ? value : json::parse(value.get<std::string>());
}

json profile(const char* first, const char* last, const char* email) {
  return {{"firstName", first}, {"lastName", last}, {"email", email}};
}

// The text is cut at the first comma, then the first word is split from the rest and outer spaces
// are dropped. When nothing remains before the comma, as in " ,Room 12", there is no profile at
// all.
TEST(ProfileFromRealName, SplitsTheFirstWordFromTheRest) {
  const std::pair<const char*, std::optional<Profile>> cases[] = {
      {"Ada Lovelace", Profile{"Ada", "Lovelace", ""}},
      {"Jean de La Fontaine", Profile{"Jean", "de La Fontaine", ""}},
      {"  Élodie   Müller ", Profile{"Élodie", "Müller", ""}},
      {"Ada Lovelace,Room 12,555-0100,", Profile{"Ada", "Lovelace", ""}},  // a whole GECOS text
      {"root", Profile{"root", "", ""}},
      {"", std::nullopt},
      {" ,Room 12", std::nullopt},
  };
  for (const auto& [real_name, expected] : cases) EXPECT_EQ(profile_from_real_name(real_name), expected) << real_name;
}

TEST(StartProfile, TheRealNameFillsAnAbsentProfileOnly) {
  TestApp app;
  AppState& state = app.open();
  ASSERT_TRUE(apply_start_profile(state, {.real_name = "Ada Lovelace"}));
  EXPECT_EQ(stored_profile(app), profile("Ada", "Lovelace", ""));

  // Once there, the profile is the user's: another account name at a later start leaves it.
  app.ok("set_setting", {{"key", "current_user"}, {"value", profile("Grace", "Hopper", "grace@example.org").dump()}});
  ASSERT_TRUE(apply_start_profile(state, {.real_name = "Someone Else"}));
  EXPECT_EQ(stored_profile(app), profile("Grace", "Hopper", "grace@example.org"));
}

TEST(StartProfile, NoRealNameLeavesTheSettingAbsent) {
  TestApp app;
  AppState& state = app.open();
  ASSERT_TRUE(apply_start_profile(state, {.real_name = ""}));
  EXPECT_TRUE(stored_profile(app).is_null());
}

TEST(StartProfile, TheCommandLineReplacesTheMembersItGives) {
  TestApp app;
  AppState& state = app.open();
  ASSERT_TRUE(apply_start_profile(state, {.change = {.first_name = "Ada", .last_name = "Lovelace"},
                                          .real_name = "Account Name"}));
  EXPECT_EQ(stored_profile(app), profile("Ada", "Lovelace", ""));

  // Only the email is given, so the names come from the stored profile and not from "Account
  // Name".
  ASSERT_TRUE(apply_start_profile(state, {.change = {.email = "ada@example.org"}, .real_name = "Account Name"}));
  EXPECT_EQ(stored_profile(app), profile("Ada", "Lovelace", "ada@example.org"));

  // A stored text the page cannot read counts as an empty profile.
  app.ok("set_setting", {{"key", "current_user"}, {"value", "not json"}});
  // The unreadable text has no first name or email to keep, and no real name is passed, so both
  // end up empty.
  ASSERT_TRUE(apply_start_profile(state, {.change = {.last_name = "Byron"}}));
  EXPECT_EQ(stored_profile(app), profile("", "Byron", ""));
}

// With nothing stored, the two sources are merged: the given email does not keep the real name
// from filling the names.
TEST(StartProfile, AFirstStartWithAnEmailTakesTheNamesFromTheAccount) {
  TestApp app;
  AppState& state = app.open();
  ASSERT_TRUE(apply_start_profile(state, {.change = {.email = "ada@example.org"}, .real_name = "Ada Lovelace"}));
  EXPECT_EQ(stored_profile(app), profile("Ada", "Lovelace", "ada@example.org"));
}

}  // namespace
}  // namespace lumevrin
