/*
 * Shows GTK's file choosers and message box from JSON options and reports the outcome through a
 * callback. The show functions return at once; the answer comes from the dialog's response signal.
 * Until then the callback lives on the heap, owned by the signal connection, whose destroy notify
 * deletes it when the dialog goes away. Options are read leniently: a missing member or one of the
 * wrong type falls back to a default instead of throwing.
 */
#include "window/dialogs.hpp"

#include <gtk/gtk.h>

#include <filesystem>
#include <string>

#include "window/gobject_ref.hpp"

namespace lumevrin::window {
namespace {

// A missing key, a value that is not a string and an object that is not one all give an empty
// text, which the callers treat as not set.
std::string text_member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return {};
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Only a JSON true counts; the number 1 or the text "true" gives false.
bool flag_member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return false;
  auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

// GTK's patterns are case-sensitive: "csv" becomes "*.[cC][sS][vV]".
std::string extension_pattern(const std::string& extension) {
  if (extension == "*") return "*";
  std::string pattern = "*.";
  for (char c : extension) {
    const char lower = static_cast<char>(g_ascii_tolower(c));
    const char upper = static_cast<char>(g_ascii_toupper(c));
    // Characters without a case, such as digits, go in as they are: "mp3" becomes "*.[mM][pP]3".
    if (lower == upper) {
      pattern += c;
    } else {
      pattern += std::string("[") + lower + upper + "]";
    }
  }
  return pattern;
}

void add_filters(GtkFileChooser* chooser, const nlohmann::json& options) {
  // The contains check has to come before the lookup: operator[] on a const JSON object must not
  // be given a missing key.
  if (!options.is_object() || !options.contains("filters") || !options["filters"].is_array()) return;
  for (const auto& filter_spec : options["filters"]) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, text_member(filter_spec, "name").c_str());
    if (filter_spec.is_object() && filter_spec.contains("extensions") && filter_spec["extensions"].is_array()) {
      for (const auto& extension : filter_spec["extensions"]) {
        // Entries that are not strings are skipped. A filter left without patterns is still added,
        // and matches no file.
        if (extension.is_string()) gtk_file_filter_add_pattern(filter, extension_pattern(extension).c_str());
      }
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

// A file name on Linux can be any bytes, but JSON text must be UTF-8 to be serialised; the display
// name is always valid UTF-8.
std::string path_text(const char* filename) {
  GCharPtr display(g_filename_display_name(filename));
  return display.get();
}

// The shape of the result follows multiple, not the number of files: one file picked in a multiple
// chooser still gives a list. A single choice that has no local file name gives null.
nlohmann::json chosen(GtkFileChooser* chooser, bool multiple) {
  if (!multiple) {
    GCharPtr filename(gtk_file_chooser_get_filename(chooser));
    return filename ? nlohmann::json(path_text(filename.get())) : nlohmann::json(nullptr);
  }
  nlohmann::json paths = nlohmann::json::array();
  GSList* files = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = files; item; item = item->next) paths.push_back(path_text(static_cast<char*>(item->data)));
  // The caller owns both the list and the names in it, so both are freed.
  g_slist_free_full(files, g_free);
  return paths;
}

struct PendingChooser {
  DialogAnswer answer;
  bool multiple;
};

void on_chooser_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<PendingChooser*>(data);
  nlohmann::json result = nullptr;
  // Any other response, such as cancel or closing the dialog, leaves the result null, for a
  // multiple chooser too.
  if (response == GTK_RESPONSE_ACCEPT) result = chosen(GTK_FILE_CHOOSER(dialog), pending->multiple);
  // The answer must run before the reference is dropped, as that can delete pending.
  pending->answer(std::move(result));
  // Drops the reference taken when the dialog was shown; the handler's data goes with it.
  g_object_unref(dialog);
}

void show_chooser(GtkFileChooserNative* dialog, bool multiple, DialogAnswer answer) {
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  auto* pending = new PendingChooser{std::move(answer), multiple};
  // The notify frees pending together with the connection, so the handler must not delete it
  // itself.
  g_signal_connect_data(dialog, "response", G_CALLBACK(on_chooser_response), pending,
                        [](gpointer data, GClosure*) { delete static_cast<PendingChooser*>(data); },
                        GConnectFlags(0));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

void show_open_dialog(GtkWindow* parent, const nlohmann::json& options, DialogAnswer answer) {
  const bool directory = flag_member(options, "directory");
  const bool multiple = flag_member(options, "multiple");
  const std::string title = text_member(options, "title");
  // An empty title is passed as null, which leaves the choice of title to GTK.
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.empty() ? nullptr : title.c_str(), parent,
      directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  add_filters(chooser, options);
  const std::string default_path = text_member(options, "defaultPath");
  if (!default_path.empty()) {
    std::error_code error;
    // The error_code overload does not throw: a path that is missing or cannot be read just counts
    // as no directory.
    if (std::filesystem::is_directory(default_path, error)) {
      gtk_file_chooser_set_current_folder(chooser, default_path.c_str());
    } else {
      // Selects the file and opens the chooser in the folder that holds it.
      gtk_file_chooser_set_filename(chooser, default_path.c_str());
    }
  }
  show_chooser(dialog, multiple, std::move(answer));
}

void show_save_dialog(GtkWindow* parent, const nlohmann::json& options, DialogAnswer answer) {
  const std::string title = text_member(options, "title");
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(title.empty() ? nullptr : title.c_str(), parent,
                                                             GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  // GTK then asks before an existing file is chosen, so an accepted path already has the user's
  // consent to overwrite.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, options);
  const std::filesystem::path default_path = text_member(options, "defaultPath");
  std::error_code error;
  // An empty path is not a directory either, so with no default both branches are passed over and
  // GTK picks the folder.
  if (std::filesystem::is_directory(default_path, error)) {
    gtk_file_chooser_set_current_folder(chooser, default_path.c_str());
  } else if (!default_path.empty()) {
    // A bare name ("persons.csv") is proposed in the chooser's current folder.
    if (default_path.has_parent_path()) {
      gtk_file_chooser_set_current_folder(chooser, default_path.parent_path().c_str());
    }
    // The name is set apart from the folder because the file need not exist yet:
    // "/home/ada/persons.csv" opens "/home/ada" with "persons.csv" typed in.
    gtk_file_chooser_set_current_name(chooser, default_path.filename().c_str());
  }
  show_chooser(dialog, false, std::move(answer));
}

void show_message_dialog(GtkWindow* parent, const nlohmann::json& arguments, DialogAnswer answer) {
  const std::string kind = text_member(arguments, "kind");
  // An unknown or missing kind is shown as information.
  const GtkMessageType type = kind == "error"     ? GTK_MESSAGE_ERROR
                              : kind == "warning" ? GTK_MESSAGE_WARNING
                                                  : GTK_MESSAGE_INFO;
  // The message goes in as an argument of "%s", so a percent sign in it is shown and not read as a
  // format.
  GtkWidget* dialog = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
                                             GTK_BUTTONS_OK, "%s", text_member(arguments, "message").c_str());
  const std::string title = text_member(arguments, "title");
  if (!title.empty()) gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  auto* pending = new DialogAnswer(std::move(answer));
  g_signal_connect_data(
      dialog, "response",
      G_CALLBACK(+[](GtkDialog* self, gint, gpointer data) {
        (*static_cast<DialogAnswer*>(data))(true);
        // Destroying the dialog also releases the callback, so this comes after the answer. The
        // response id is ignored: closing the window counts as dismissed, just as OK does.
        gtk_widget_destroy(GTK_WIDGET(self));
      }),
      pending, [](gpointer data, GClosure*) { delete static_cast<DialogAnswer*>(data); }, GConnectFlags(0));
  gtk_widget_show(dialog);
}

}  // namespace lumevrin::window
