/*
 * Builds the tables that map command names to handlers for the page's calls to facilities such as
 * dialogs, the opener and process control, and a second table for the end-to-end tests. Each
 * handler gets the JSON arguments and a responder, checks what it needs and answers with JSON text
 * or a JSON error string. Opener calls pass a check on the path or address before the opener is
 * reached. The handlers keep references and pointers into the running program, so the app, the
 * configuration and the test doubles must outlive both tables.
 */
#include "window/facilities.hpp"

#include <gtk/gtk.h>
#include <sys/stat.h>

#include <string_view>
#include <thread>
#include <utility>

#include "store/attachment_store.hpp"
#include "core/app_identity.hpp"
#include "core/app_state.hpp"
#include "models/expected.hpp"
#include "models/read_errors.hpp"
#include "models/input_reader.hpp"
#include "models/json_text.hpp"
#include "core/platform/app_handle.hpp"
#include "window/asset_scheme.hpp"
#include "window/automation_seams.hpp"
#include "window/dialogs.hpp"
#include "window/permissions.hpp"

namespace lumevrin::window {
namespace {

using nlohmann::json;

Reply ok_json(const json& value) { return value.dump(); }
// The text is encoded as a JSON string because the error side of a reply must itself be a JSON
// value, as the result side is.
Reply failure(std::string_view text) { return std::unexpected(json_string(text)); }

// The facilities' argument errors, in the dispatch's wording.
models::Expected<std::string, std::string> text_argument(const json& arguments, std::string_view command,
                                                     std::string_view key) {
  // Arguments that are no object count as lacking the key. A call without its url reads: invalid
  // args `url` for command `plugin:opener|open_url`: command plugin:opener|open_url missing
  // required key url.
  const auto found = arguments.is_object() ? arguments.find(key) : arguments.end();
  if (!arguments.is_object() || found == arguments.end()) {
    return std::unexpected("invalid args `" + std::string(key) + "` for command `" + std::string(command) +
                           "`: command " + std::string(command) + " missing required key " + std::string(key));
  }
  // A key that is present but null lands here, as a wrong type and not as a missing key.
  if (!found->is_string()) {
    return std::unexpected("invalid args `" + std::string(key) + "` for command `" + std::string(command) +
                           "`: " + models::invalid_type(models::describe_json_value(*found), "a string"));
  }
  return found->get<std::string>();
}

// Returns a reference into `arguments`, valid only as long as they are, or to the static empty
// object, so callers must not keep it past the call. Options that are absent, null or of another
// type read as empty.
const json& options_of(const json& arguments) {
  static const json empty = json::object();
  if (!arguments.is_object()) return empty;
  auto found = arguments.find("options");
  return found != arguments.end() && found->is_object() ? *found : empty;
}

// Only the copies the attachment store holds: the page has no other file to show, and a path
// from a stored record could name any program or document on the machine.
Status open_path_in_store(AppHandle& app, const std::string& path) {
  // One refusal serves each check below, so the page learns that the path was refused but not
  // which check refused it.
  const AppError refused = AppError::other("Not allowed to open path " + path);
  AppState* state = app.state();
  if (!state) return std::unexpected(refused);
  auto store = store::attachment_store(state->db_path);
  struct stat status {};
  // The order matters: the store is tested before it is dereferenced, and a path outside it is
  // refused without a stat. Directories and devices fail the regular file test.
  if (!store || !store::is_inside_store(*store, path) || ::stat(path.c_str(), &status) != 0 ||
      !S_ISREG(status.st_mode)) {
    return std::unexpected(refused);
  }
  return app.opener().open_path(path);
}

// The scope check comes first, so a refused address never reaches the opener. A failure of the
// opener itself comes back as its own error.
Status open_url_in_scope(Opener& opener, std::string_view url) {
  if (!opener_url_allowed(url)) return std::unexpected(AppError::other("Not allowed to open url " + std::string(url)));
  return opener.open_url(url);
}

}  // namespace

// The context is a local copy, so handlers must not capture it by reference; they take the app
// reference, the window function or the pointers out of it. The keys are views of string literals,
// which a key built at run time could not replace.
FacilityTable facility_commands(FacilityContext context) {
  AppHandle& app = context.app;
  auto window = context.window;
  FacilityTable table;

  table["plugin:app|version"] = [&app](const json&, Responder respond) { respond(ok_json(app.version())); };
  table["plugin:app|name"] = [](const json&, Responder respond) { respond(ok_json(kProductName)); };
  table["plugin:app|identifier"] = [](const json&, Responder respond) { respond(ok_json(kAppIdentifier)); };

  if (auto* scripted = context.scripted_dialogs) {
    constexpr std::pair<std::string_view, std::string_view> kDialogs[] = {
        {"plugin:dialog|open", "open"}, {"plugin:dialog|save", "save"}, {"plugin:dialog|message", "message"}};
    for (const auto& [command, dialog] : kDialogs) {
      // The kind is captured by value because the loop variable is gone when the handler runs. A
      // message call's arguments are recorded whole, while open and save pass only the object
      // under "options", the same split as with the native dialogs below.
      table[command] = [scripted, kind = dialog](const json& arguments, Responder respond) {
        respond(ok_json(scripted->answer(kind, kind == "message" ? arguments : options_of(arguments))));
      };
    }
  } else {
    // The window is asked for at each call, not when the table is built. The callback holds its
    // own copy of the responder, so the answer can come after this handler has returned.
    table["plugin:dialog|open"] = [window](const json& arguments, Responder respond) {
      show_open_dialog(window(), options_of(arguments), [respond](json result) { respond(ok_json(result)); });
    };
    table["plugin:dialog|save"] = [window](const json& arguments, Responder respond) {
      show_save_dialog(window(), options_of(arguments), [respond](json result) { respond(ok_json(result)); });
    };
    table["plugin:dialog|message"] = [window](const json& arguments, Responder respond) {
      show_message_dialog(window(), arguments, [respond](json result) { respond(ok_json(result)); });
    };
  }

  table["plugin:opener|open_url"] = [&app](const json& arguments, Responder respond) {
    auto url = text_argument(arguments, "plugin:opener|open_url", "url");
    if (!url) return respond(std::unexpected(json_string(url.error())));
    auto opened = open_url_in_scope(app.opener(), *url);
    // Success has no value to report, so the page receives null.
    respond(opened ? ok_json(nullptr) : failure(opened.error().display()));
  };
  table["plugin:opener|open_path"] = [&app](const json& arguments, Responder respond) {
    auto path = text_argument(arguments, "plugin:opener|open_path", "path");
    if (!path) return respond(std::unexpected(json_string(path.error())));
    auto opened = open_path_in_store(app, *path);
    respond(opened ? ok_json(nullptr) : failure(opened.error().display()));
  };

  // The responder is left unnamed and unused: no answer is sent from here. The code stays 0 unless
  // "code" is an integer, so both "3" and 1.5 exit with 0.
  table["plugin:process|exit"] = [&app](const json& arguments, Responder) {
    int code = 0;
    if (arguments.is_object() && arguments.contains("code") && arguments["code"].is_number_integer()) {
      code = arguments["code"].get<int>();
    }
    app.exit(code);
  };
  table["plugin:process|restart"] = [&app](const json&, Responder) { app.restart(); };
  return table;
}

FacilityTable automation_commands(FacilityContext context) {
  AppHandle& app = context.app;
  auto window = context.window;
  FacilityTable table;
  // What the desktop shows of the native window, which WebDriver cannot see.
  table["automation_window"] = [window](const json&, Responder respond) {
    GtkWindow* native = window();
    int width = 0, height = 0;
    gtk_window_get_size(native, &width, &height);
    // GTK returns null for a window without a title, which must not be made into a string.
    const char* title = gtk_window_get_title(native);
    respond(ok_json({{"title", title ? title : ""}, {"width", width}, {"height", height}}));
  };
  // The app origin's answer for a path with its headers, which the page's policy keeps it from
  // fetching itself (connect-src admits only the IPC endpoint).
  table["automation_serve_asset"] = [&config = context.config](const json& arguments, Responder respond) {
    auto path = text_argument(arguments, "automation_serve_asset", "path");
    if (!path) return respond(std::unexpected(json_string(path.error())));
    auto response = serve_asset(config, *path);
    json headers = json::object();
    // Headers become an object keyed by name, so a name that came twice would keep its last value.
    for (const auto& [name, value] : response.headers) headers[name] = value;
    respond(ok_json({{"status", response.status},
                     {"contentType", response.content_type},
                     {"headers", headers},
                     {"body", response.body}}));
  };
  // Sends `count` messages {"index": i} on the channel `onEvent` from a worker thread, then
  // answers null from that thread: the road of install_update's progress events.
  table["automation_channel_burst"] = [&app](const json& arguments, Responder respond) {
    auto reference = text_argument(arguments, "automation_channel_burst", "onEvent");
    if (!reference) return respond(std::unexpected(json_string(reference.error())));
    auto channel = app.channel(*reference);
    if (!channel) return respond(failure(channel.error()));
    // The arguments are known to be an object here, since the channel reference was read from
    // them. A missing, non-integer or negative count sends nothing and still answers null.
    const auto found = arguments.find("count");
    const int count = found != arguments.end() && found->is_number_integer() ? found->get<int>() : 0;
    // The detached thread outlives this call, so it owns the channel and a copy of the responder
    // and refers to nothing on this stack.
    std::thread([channel = std::move(*channel), count, respond] {
      for (int index = 0; index < count; ++index) {
        // A failed send ends the burst early, but the answer below is still sent.
        if (!channel->send(json{{"index", index}}.dump())) break;
      }
      respond(ok_json(nullptr));
    }).detach();
  };
  // Queues answers for the next native dialogs: {"answers": [path | [paths] | null, …]}.
  if (auto* scripted = context.scripted_dialogs) {
    table["automation_dialog_answers"] = [scripted](const json& arguments, Responder respond) {
      // Missing answers queue an empty array.
      scripted->queue(arguments.is_object() ? arguments.value("answers", json::array()) : json::array());
      respond(ok_json(nullptr));
    };
    // Every dialog asked for so far: [{"kind": "open"|"save"|"message", "options": {…}}].
    table["automation_dialog_calls"] = [scripted](const json&, Responder respond) {
      respond(ok_json(scripted->calls()));
    };
  }
  // Everything handed to the opener so far: [{"kind": "path"|"url", "target": …}].
  if (auto* recorder = context.recording_opener) {
    // Present only when a recording opener was supplied; without one the command is unknown.
    table["automation_opened"] = [recorder](const json&, Responder respond) { respond(ok_json(recorder->opened())); };
  }
  return table;
}

}  // namespace lumevrin::window
