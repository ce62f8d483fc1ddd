/*
 * Turns the program's arguments into StartOptions with GLib's option parser, or ends the process.
 * The parser works on a copy of argv and writes into local variables; errors and leftover
 * arguments are dealt with first, then --version, and last the profile texts are checked and moved
 * into the result. Failures go through refuse, which does not return, so the code after a check
 * can rely on it having passed.
 */
#include "window/command_line.hpp"

#include <glib.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/app_identity.hpp"
#include "core/escaped_controls.hpp"

namespace lumevrin::window {
namespace {

constexpr const char* kUsage =
    "Usage: lumevrin [--help] [--version] [--first-name TEXT] [--last-name TEXT] [--email ADDRESS]";

constexpr const char* kSummary =
    "Lumevrin: a single-user contact-relationship manager. One window per user: a second start\n"
    "brings the running window forward.\n"
    "\n"
    "The profile (the initiator of every action, shown on the settings page) is taken from the\n"
    "account's real name at the first start. --first-name, --last-name and --email replace its\n"
    "parts; the others stay, and the values are kept for the next starts, for example:\n"
    "  lumevrin --first-name Ada --last-name Lovelace --email ada@example.org";

// Control characters in the reason are escaped, since it can hold text from the command line that
// would otherwise reach the terminal raw.
[[noreturn]] void refuse(const std::string& reason) {
  // The reason quotes the argument as typed.
  std::fprintf(stderr, "lumevrin: %s\n%s\n", escaped_controls(reason).c_str(), kUsage);
  std::exit(2);
}

// The texts are taken as bytes (no conversion through the locale's character set, which is
// ASCII under LANG=C) and must be UTF-8, as the stored profile is.
std::optional<std::string> utf8_text(gchar* value, const char* option) {
  // Null means the option was not given and gives no value; an option given as an empty text gives
  // an empty string, which is a different answer. Takes ownership of value and frees it before the
  // check, as refuse never comes back.
  if (value == nullptr) return std::nullopt;
  std::string text(value);
  g_free(value);
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    refuse(std::string("the text of --") + option + " is not UTF-8");
  }
  return text;
}

}  // namespace

StartOptions parse_command_line(int argc, char** argv) {
  // The user's locale, as GTK sets it later anyway: the help's texts print in its character set.
  std::setlocale(LC_ALL, "");
  // GLib writes a gboolean, which is an int, through the pointers in the table, so these cannot be
  // plain bool. They must stay in scope until the parse is done.
  gboolean version = FALSE;
  gboolean automation = FALSE;
  gchar* first_name = nullptr;
  gchar* last_name = nullptr;
  gchar* email = nullptr;
  const GOptionEntry entries[] = {
      {"version", 0, 0, G_OPTION_ARG_NONE, &version, "Print the version and exit", nullptr},
      {"first-name", 0, 0, G_OPTION_ARG_FILENAME, &first_name, "Set the profile's first name", "TEXT"},
      {"last-name", 0, 0, G_OPTION_ARG_FILENAME, &last_name, "Set the profile's last name", "TEXT"},
      {"email", 0, 0, G_OPTION_ARG_FILENAME, &email, "Set the profile's e-mail address", "ADDRESS"},
      {"automation", 0, G_OPTION_FLAG_HIDDEN, G_OPTION_ARG_NONE, &automation, "Let a WebDriver session drive the window",
       nullptr},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr},
  };
  GOptionContext* context = g_option_context_new(nullptr);
  g_option_context_set_summary(context, kSummary);
  g_option_context_add_main_entries(context, entries, nullptr);

  // The parser removes and frees the arguments it consumes, so it gets duplicates and argv stays
  // as it was. The extra zeroed slot is the null that ends the list.
  gchar** arguments = g_new0(gchar*, argc + 1);
  for (int i = 0; i < argc; ++i) arguments[i] = g_strdup(argv[i]);
  GError* error = nullptr;
  // --help is handled inside this call, which prints the help and exits.
  const bool parsed = g_option_context_parse_strv(context, &arguments, &error);
  g_option_context_free(context);
  if (!parsed) {
    const std::string reason = error->message;
    g_error_free(error);
    g_strfreev(arguments);
    refuse(reason);
  }
  // After the parse, slot 0 holds the program name and slot 1 the first argument that no option
  // took. With "lumevrin --version foo" the list is left as "lumevrin", "foo", so the start is
  // refused with 2 and no version is printed.
  const bool extra = arguments[0] != nullptr && arguments[1] != nullptr;
  // Copied because the list is freed before the message is built.
  const std::string first_extra = extra ? arguments[1] : "";
  g_strfreev(arguments);
  if (extra) refuse("unexpected argument " + first_extra);

  if (version) {
    std::printf("%s %s\n", kProductName, kAppVersion);
    std::exit(0);
  }
  StartOptions options;
  options.automation = automation;
  options.profile.first_name = utf8_text(first_name, "first-name");
  options.profile.last_name = utf8_text(last_name, "last-name");
  options.profile.email = utf8_text(email, "email");
  return options;
}

}  // namespace lumevrin::window
