#include "window/ipc_request.hpp"

#include <charconv>

#include "window/app_config.hpp"
#include "window/asset_lookup.hpp"

namespace lumevrin::window {
namespace {

std::string_view media_type(std::string_view content_type) {
  std::string_view type = content_type.substr(0, content_type.find(';'));
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  while (!type.empty() && type.front() == ' ') type.remove_prefix(1);
  return type;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> command_from_path(std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  std::string command = percent_decode(path);
  if (command.empty()) return std::nullopt;
  return command;
}

bool is_app_origin(std::string_view origin) { return origin == kAppOrigin; }

bool is_app_page(std::string_view page_uri) {
  if (!page_uri.starts_with(kAppOrigin)) return false;
  const std::string_view rest = page_uri.substr(kAppOrigin.size());
  // "lumevrin://localhost.evil/" or "lumevrin://localhost:8080/" is another origin.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool is_string_body(std::string_view content_type) {
  const std::string_view type = media_type(content_type);
  return iequals(type, "application/json") || iequals(type, "text/plain");
}

std::optional<unsigned long> channel_id_from_reference(std::string_view reference) {
  constexpr std::string_view kPrefix = "__CHANNEL__:";
  if (!reference.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = reference.substr(kPrefix.size());
  unsigned long id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return id;
}

}  // namespace lumevrin::window
