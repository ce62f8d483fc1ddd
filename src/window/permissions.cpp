/*
 * Decides whether a facility call is admitted and whether a URL lies in the opener's scope. A call
 * needs a local page, a matching window label and at least one row in kMainWindowGrants; a URL
 * needs a matching pattern and, for mailto, permitted query fields. Both paths go through
 * glob_match, and no state is kept between calls.
 */
#include "window/permissions.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "window/main_window_grants.hpp"

namespace lumevrin::window {
namespace {

constexpr std::string_view kWindowPattern = "main";

constexpr std::array<std::string_view, 3> kOpenerUrlScope = {"mailto:*", "http://*", "https://*"};

// The header fields a mail program takes from a mailto address without a question. Others
// (attach, attachment, file…) make some programs attach a local file to the draft, which one
// click on a stored link would then send away.
constexpr std::array<std::string_view, 5> kMailtoFields = {"to", "cc", "bcc", "subject", "body"};

// "mailto:x?Subject=Hi;attach=f" gives the fields "Subject=Hi" and "attach=f": the first passes
// once lowercased, the second refuses the whole URL. Names are not percent-decoded, so an encoded
// name is refused as unknown.
bool mailto_fields_allowed(std::string_view url) {
  const auto query = url.find('?');
  if (query == std::string_view::npos) return true;
  std::string_view rest = url.substr(query + 1);
  while (true) {
    // Some programs also split fields at ';': each piece must name a plain field.
    const auto end = rest.find_first_of("&;");
    const std::string_view field = rest.substr(0, end);
    std::string name(field.substr(0, field.find('=')));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // An empty field, as "&&" or a trailing "&" leaves, is skipped; "=x" is not empty, and its
    // empty name is refused.
    if (!field.empty() && std::find(kMailtoFields.begin(), kMailtoFields.end(), name) == kMailtoFields.end()) {
      return false;
    }
    if (end == std::string_view::npos) return true;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

int grant_count(std::string_view command_key) {
  constexpr std::string_view kPrefix = "plugin:";
  if (!command_key.starts_with(kPrefix)) return 0;
  const std::string_view rest = command_key.substr(kPrefix.size());
  // Only the first bar splits the key; a later one stays in the command, which then equals no
  // listed name.
  const std::size_t bar = rest.find('|');
  if (bar == std::string_view::npos) return 0;
  const std::string_view facility = rest.substr(0, bar);
  const std::string_view command = rest.substr(bar + 1);
  int count = 0;
  for (const auto& grant : kMainWindowGrants) {
    if (grant.facility != facility) continue;
    for (const auto& name : grant.commands) count += name == command;
  }
  return count;
}

bool facility_call_admitted(std::string_view command_key, std::string_view window_label, bool page_is_local) {
  return page_is_local && glob_match(kWindowPattern, window_label) && grant_count(command_key) > 0;
}

bool opener_url_allowed(std::string_view url) {
  for (const auto& pattern : kOpenerUrlScope) {
    if (glob_match(pattern, url)) return !url.starts_with("mailto:") || mailto_fields_allowed(url);
  }
  return false;
}

bool glob_match(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star first takes an empty run; resume marks where the text after that run begins.
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      // On a mismatch the latest star takes one more character and matching restarts behind it:
      // with "a*c" and "abcc" the star grows from "" to "b" to "bc".
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string acl_refusal(std::string_view command_key) {
  return "Command " + std::string(command_key) + " not allowed by ACL";
}

}  // namespace lumevrin::window
