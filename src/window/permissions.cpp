#include "window/permissions.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace lumevrin::window {
namespace {

constexpr std::string_view kApp[] = {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
                                     "supports_multiple_windows", "version", "layer_version"};
constexpr std::string_view kEvent[] = {"emit", "emit_to", "listen", "unlisten"};
constexpr std::string_view kImage[] = {"from_bytes", "from_path", "new", "rgba", "size"};
constexpr std::string_view kMenu[] = {
    "append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
    "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
    "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text",
    "text"};
constexpr std::string_view kPath[] = {"basename", "dirname", "extname", "is_absolute",
                                      "join", "normalize", "resolve", "resolve_directory"};
constexpr std::string_view kResources[] = {"close"};
constexpr std::string_view kTray[] = {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
                                      "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click",
                                      "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"};
constexpr std::string_view kWebview[] = {"get_all_webviews", "internal_toggle_devtools", "webview_position",
                                         "webview_size"};
// Queries and the maximise toggle only: the page cannot move, resize, close or restyle its window.
constexpr std::string_view kWindow[] = {
    "activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
    "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable",
    "is_decorated", "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized",
    "is_minimizable", "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position",
    "outer_size", "primary_monitor", "scale_factor", "scene_identifier", "theme", "title"};
constexpr std::string_view kDialogDefault[] = {"message"};
constexpr std::string_view kDialogOpen[] = {"open"};
constexpr std::string_view kDialogSave[] = {"save"};
constexpr std::string_view kNotificationDefault[] = {
    "batch", "cancel", "check_permissions", "create_channel", "delete_channel", "get_active", "get_pending",
    "is_permission_granted", "list_channels", "notify", "permission_state", "register_action_types",
    "register_listener", "remove_active", "request_permission", "show"};
constexpr std::string_view kNotify[] = {"notify"};
// Revealing a file in its folder is not granted.
constexpr std::string_view kOpenPath[] = {"open_path"};
constexpr std::string_view kOpenUrl[] = {"open_url"};
constexpr std::string_view kProcess[] = {"exit", "restart"};
constexpr std::string_view kUpdater[] = {"check", "download", "download_and_install", "install"};

constexpr PermissionGrant kGrants[] = {
    {"app", "core:app:default", kApp},
    {"event", "core:event:default", kEvent},
    {"image", "core:image:default", kImage},
    {"menu", "core:menu:default", kMenu},
    {"path", "core:path:default", kPath},
    {"resources", "core:resources:default", kResources},
    {"tray", "core:tray:default", kTray},
    {"webview", "core:webview:default", kWebview},
    {"window", "core:window:default", kWindow},
    {"dialog", "dialog:default", kDialogDefault},
    {"dialog", "dialog:default", kDialogOpen},
    {"dialog", "dialog:default", kDialogSave},
    {"dialog", "dialog:allow-open", kDialogOpen},
    {"dialog", "dialog:allow-save", kDialogSave},
    {"notification", "notification:default", kNotificationDefault},
    {"notification", "notification:allow-notify", kNotify},
    {"opener", "opener:allow-open-path", kOpenPath},
    {"opener", "opener:allow-open-url", kOpenUrl},
    {"process", "process:default", kProcess},
    {"updater", "updater:default", kUpdater},
};

constexpr std::string_view kWindowPattern = "main";

constexpr std::array<std::string_view, 3> kOpenerUrlScope = {"mailto:*", "http://*", "https://*"};

// The header fields a mail program takes from a mailto address without a question. Others
// (attach, attachment, file…) make some programs attach a local file to the draft, which one
// click on a stored link would then send away.
constexpr std::array<std::string_view, 5> kMailtoFields = {"to", "cc", "bcc", "subject", "body"};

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
    if (!field.empty() && std::find(kMailtoFields.begin(), kMailtoFields.end(), name) == kMailtoFields.end()) {
      return false;
    }
    if (end == std::string_view::npos) return true;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

std::span<const PermissionGrant> main_window_grants() { return kGrants; }

int grant_count(std::string_view command_key) {
  constexpr std::string_view kPrefix = "plugin:";
  if (!command_key.starts_with(kPrefix)) return 0;
  const std::string_view rest = command_key.substr(kPrefix.size());
  const std::size_t bar = rest.find('|');
  if (bar == std::string_view::npos) return 0;
  const std::string_view facility = rest.substr(0, bar);
  const std::string_view command = rest.substr(bar + 1);
  int count = 0;
  for (const auto& grant : kGrants) {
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
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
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
