#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumevrin::window {

// The checks the IPC bridge makes on a request before it reads the body: all pure, so they
// are tested apart from the engine.

// The command named by an ipc://localhost/<command> request path ("/plugin%3Aapp%7Cversion"),
// percent-decoded; none when the path names no command.
std::optional<std::string> command_from_path(std::string_view path);

// A call is admitted only from the app's own origin ("lumevrin://localhost") in a top-level page
// of that origin.
bool is_app_origin(std::string_view origin);
bool is_app_page(std::string_view page_uri);

// Only string bodies are read: a Blob or FormData body crashes the engine inside the body read,
// so any other content type (or none) is refused first.
bool is_string_body(std::string_view content_type);

// The page's reference to one of its channels ("__CHANNEL__:<id>").
std::optional<unsigned long> channel_id_from_reference(std::string_view reference);

}  // namespace lumevrin::window
