/*
 * Compile-time tables of the facility commands the page may call. An array in the grants namespace
 * lists bare command names, and a row of kMainWindowGrants ties a facility and a permission to one
 * such array through a span. grant_count walks the rows, matching facility and command but not the
 * permission, and facility_call_admitted refuses a key whose count is zero. Listing a name under a
 * facility is therefore what makes it callable, and the order of rows or names has no effect.
 */
#pragma once

#include <string_view>

#include "window/permissions.hpp"

namespace lumevrin::window {
namespace grants {

// The rows keep spans into these arrays, not copies, so the arrays must have static storage;
// inline constexpr at namespace scope gives them that, with one definition shared by all
// includers.
inline constexpr std::string_view kApp[] = {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
                                            "supports_multiple_windows", "version", "layer_version"};
inline constexpr std::string_view kEvent[] = {"emit", "emit_to", "listen", "unlisten"};
inline constexpr std::string_view kImage[] = {"from_bytes", "from_path", "new", "rgba", "size"};
inline constexpr std::string_view kMenu[] = {
    "append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
    "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
    "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text",
    "text"};
// Names are compared whole and case-sensitively: "resolve" does not admit "resolve_directory",
// which needs its own entry.
inline constexpr std::string_view kPath[] = {"basename", "dirname", "extname", "is_absolute",
                                             "join", "normalize", "resolve", "resolve_directory"};
inline constexpr std::string_view kResources[] = {"close"};
// A name counts only under its row's facility: "set_icon" here admits "plugin:tray|set_icon",
// while the menu's command of that name depends on kMenu.
inline constexpr std::string_view kTray[] = {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
                                             "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click",
                                             "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"};
inline constexpr std::string_view kWebview[] = {"get_all_webviews", "internal_toggle_devtools", "webview_position",
                                                "webview_size"};
// Queries and the maximise toggle only: the page cannot move, resize, close or restyle its window.
inline constexpr std::string_view kWindow[] = {
    "activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
    "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable",
    "is_decorated", "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized",
    "is_minimizable", "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position",
    "outer_size", "primary_monitor", "scale_factor", "scene_identifier", "theme", "title"};
// A row holds one span, so "dialog:default" takes three rows to cover message, open and save. The
// arrays for open and save serve the allow-open and allow-save rows too, which makes the count for
// "plugin:dialog|open" 2.
inline constexpr std::string_view kDialogDefault[] = {"message"};
inline constexpr std::string_view kDialogOpen[] = {"open"};
inline constexpr std::string_view kDialogSave[] = {"save"};
inline constexpr std::string_view kNotificationDefault[] = {
    "batch", "cancel", "check_permissions", "create_channel", "delete_channel", "get_active", "get_pending",
    "is_permission_granted", "list_channels", "notify", "permission_state", "register_action_types",
    "register_listener", "remove_active", "request_permission", "show"};
// Also listed in kNotificationDefault, so "plugin:notification|notify" counts 2; removing just one
// of the two entries leaves the command admitted.
inline constexpr std::string_view kNotify[] = {"notify"};
// Revealing a file in its folder is not granted.
inline constexpr std::string_view kOpenPath[] = {"open_path"};
// This grants the command name only; which URLs fit is a separate test on the URL itself,
// opener_url_allowed.
inline constexpr std::string_view kOpenUrl[] = {"open_url"};
inline constexpr std::string_view kProcess[] = {"exit", "restart"};
inline constexpr std::string_view kUpdater[] = {"check", "download", "download_and_install", "install"};

}  // namespace grants

// The grant held by the window "main" for pages of the app's own origin. Nothing is denied.
inline constexpr PermissionGrant kMainWindowGrants[] = {
    {"app", "core:app:default", grants::kApp},
    {"event", "core:event:default", grants::kEvent},
    {"image", "core:image:default", grants::kImage},
    {"menu", "core:menu:default", grants::kMenu},
    {"path", "core:path:default", grants::kPath},
    {"resources", "core:resources:default", grants::kResources},
    {"tray", "core:tray:default", grants::kTray},
    {"webview", "core:webview:default", grants::kWebview},
    {"window", "core:window:default", grants::kWindow},
    {"dialog", "dialog:default", grants::kDialogDefault},
    {"dialog", "dialog:default", grants::kDialogOpen},
    {"dialog", "dialog:default", grants::kDialogSave},
    {"dialog", "dialog:allow-open", grants::kDialogOpen},
    {"dialog", "dialog:allow-save", grants::kDialogSave},
    {"notification", "notification:default", grants::kNotificationDefault},
    {"notification", "notification:allow-notify", grants::kNotify},
    {"opener", "opener:allow-open-path", grants::kOpenPath},
    {"opener", "opener:allow-open-url", grants::kOpenUrl},
    {"process", "process:default", grants::kProcess},
    {"updater", "updater:default", grants::kUpdater},
};

}  // namespace lumevrin::window
