#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lumevrin::window {

// One line of the window's grant: the permission that allows a facility's commands, resolved
// at build time to the command names it allows.
struct PermissionGrant {
  std::string_view facility;
  std::string_view permission;
  std::span<const std::string_view> commands;
};

// How many grants name "plugin:<facility>|<command>" (two permissions may allow the same one).
int grant_count(std::string_view command_key);

// Admission of a facility call: the key must be granted, the calling window must match the
// grants' window pattern ("main") and the page must be served from the app's own origin.
bool facility_call_admitted(std::string_view command_key, std::string_view window_label, bool page_is_local);

// The opener's URL scope: http://*, https://* and mailto:* whose fields are only to, cc, bcc,
// subject and body.
bool opener_url_allowed(std::string_view url);

// A glob where '*' matches any run of characters and '?' any one character.
bool glob_match(std::string_view pattern, std::string_view text);

// The facility's refusal text: "Command <name> not allowed by ACL".
std::string acl_refusal(std::string_view command_key);

}  // namespace lumevrin::window
