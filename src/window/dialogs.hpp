#pragma once

#include <functional>

#include <nlohmann/json.hpp>

typedef struct _GtkWindow GtkWindow;

namespace lumevrin::window {

// Native dialogs, modal to the window. Each answers once, later, from the main loop; the loop
// keeps serving the page while a dialog is open.
using DialogAnswer = std::function<void(nlohmann::json result)>;

// options: multiple, directory, filters [{name, extensions}], defaultPath, title.
// Answer: the chosen path, a list of paths when multiple, or null when cancelled.
void show_open_dialog(GtkWindow* parent, const nlohmann::json& options, DialogAnswer answer);
// options: defaultPath, filters, title. Answer: the chosen path or null.
void show_save_dialog(GtkWindow* parent, const nlohmann::json& options, DialogAnswer answer);
// arguments: message, title, kind ("info", "warning", "error"). Answer: true once dismissed.
void show_message_dialog(GtkWindow* parent, const nlohmann::json& arguments, DialogAnswer answer);

}  // namespace lumevrin::window
