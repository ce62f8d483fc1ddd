/*
 * Fills the `current_user` setting at a start, from the account's real name or from the command
 * line's changes. Reading is lenient and turns unusable JSON into empty texts; writing puts out
 * the three members and nothing else.
 */
#include "app/profile.hpp"

#include <pwd.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "data/settings.hpp"

namespace lumevrin {
namespace {

constexpr std::string_view kSpaces = " \t";

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  // For " Ada " the first kept index is 1 and the last 3, so the length is 3 - 1 + 1 = 3.
  return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// The stored profile; a value that is not a JSON object (or a member that is not a text)
// counts as empty, as the page reads it.
Profile parse_profile(const std::optional<std::string>& stored) {
  Profile profile;
  if (!stored) return profile;
  // With exceptions off, broken JSON gives a discarded value, which is no object and so ends as an
  // empty profile.
  const auto json = nlohmann::json::parse(*stored, nullptr, false);
  if (!json.is_object()) return profile;
  const auto member = [&](const char* name) {
    const auto found = json.find(name);
    return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  return {member("firstName"), member("lastName"), member("email")};
}

std::string profile_json(const Profile& profile) {
  // The replace handler matters: names from the system or the command line may not be valid UTF-8,
  // and the default handler would throw on them.
  return nlohmann::json{{"firstName", profile.first_name}, {"lastName", profile.last_name}, {"email", profile.email}}
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string account_real_name() {
  const passwd* entry = ::getpwuid(::getuid());
  if (entry == nullptr || entry->pw_gecos == nullptr) return {};
  const std::string_view gecos(entry->pw_gecos);
  // Without a comma `find` gives npos and the whole text is kept. The copy is needed because
  // `getpwuid` may reuse its storage at the next call.
  return std::string(gecos.substr(0, gecos.find(',')));
}

std::optional<Profile> profile_from_real_name(std::string_view real_name) {
  const std::string_view name = trim(real_name.substr(0, real_name.find(',')));
  if (name.empty()) return std::nullopt;
  const auto space = name.find_first_of(kSpaces);
  if (space == std::string_view::npos) return Profile{std::string(name), {}, {}};
  // The rest still begins with the separator, so it is trimmed again: "Ada  Lovelace" leaves "
  // Lovelace", then "Lovelace".
  return Profile{std::string(name.substr(0, space)), std::string(trim(name.substr(space))), {}};
}

Status apply_start_profile(AppState& state, const StartProfile& start) {
  // Held until the return, so no other holder of the lock can change the setting between the read
  // and the write.
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  auto stored = data::read_setting(**db, kProfileSetting);
  if (!stored) return std::unexpected(stored.error());

  // An absent setting starts from the account's real name, if the system has one.
  std::optional<Profile> profile = *stored ? parse_profile(*stored) : profile_from_real_name(start.real_name);
  if (!start.change.empty()) {
    if (!profile) profile.emplace();
    // A member given as an empty text still counts as given and clears the stored one. With Ada /
    // Lovelace stored, a change of only the last name to "King" writes Ada / King.
    if (start.change.first_name) profile->first_name = *start.change.first_name;
    if (start.change.last_name) profile->last_name = *start.change.last_name;
    if (start.change.email) profile->email = *start.change.email;
  } else if (*stored) {
    return {};
  }
  // Empty only when nothing was stored, no change was asked and the real name held no name; the
  // setting then stays absent, and a later start tries again.
  if (!profile) return {};
  return data::write_setting(**db, kProfileSetting, profile_json(*profile));
}

}  // namespace lumevrin
