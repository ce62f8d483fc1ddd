/*
 * Looks up the MIME type of a file extension in a hash map that the first lookup builds from the
 * generated table and later lookups share.
 */
#include "commands/mime_types.hpp"

#include <unordered_map>

#include "commands/mime_table.hpp"

namespace lumevrin::commands {
namespace {

std::string ascii_lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    // Changes only A to Z, whatever the locale: "JPG" becomes "jpg".
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

const std::unordered_map<std::string_view, std::string_view>& first_type_by_extension() {
  // The map holds views, so the table's text must outlive it.
  static const auto table = [] {
    std::unordered_map<std::string_view, std::string_view> first;
    // try_emplace keeps the earlier entry: the type listed first for an extension wins.
    for (const auto& entry : mime_table()) first.try_emplace(entry.extension, entry.type);
    return first;
  }();
  return table;
}

}  // namespace

std::optional<std::string> guess_mime_type(std::string_view extension) {
  const auto& table = first_type_by_extension();
  const auto found = table.find(ascii_lower(extension));
  if (found == table.end()) return std::nullopt;
  return std::string(found->second);
}

}  // namespace lumevrin::commands
