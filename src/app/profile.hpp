#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/app_error.hpp"
#include "core/app_state.hpp"

namespace lumevrin {

// The person who uses the program, as the setting `current_user` holds it: JSON text of an
// object with the texts `firstName`, `lastName` and `email`. The page only reads it.
inline constexpr std::string_view kProfileSetting = "current_user";

struct Profile {
  std::string first_name;
  std::string last_name;
  std::string email;
  bool operator==(const Profile&) const = default;
};

// What the command line asks: each member given replaces the stored one, the others stay.
struct ProfileChange {
  std::optional<std::string> first_name;
  std::optional<std::string> last_name;
  std::optional<std::string> email;
  bool empty() const { return !first_name && !last_name && !email; }
};

// How a start fills the profile: while the setting is absent, the account's real name gives the
// names; a change from the command line then replaces the members it gives, and is stored
// whatever the setting held.
struct StartProfile {
  ProfileChange change;
  std::string real_name;  // the account's, as account_real_name() reads it
};

// The account's real name: the first comma-separated field of its password entry's GECOS text
// (the other fields are office and telephone numbers). Empty when the system has none.
std::string account_real_name();

// "Ada Lovelace" gives Ada / Lovelace; "Jean de La Fontaine" gives Jean / de La Fontaine; a
// single word is a first name. None when the text holds no name.
std::optional<Profile> profile_from_real_name(std::string_view real_name);

// Applies the start's profile to the store (holding `db` only while it reads and writes).
Status apply_start_profile(AppState& state, const StartProfile& start);

}  // namespace lumevrin
