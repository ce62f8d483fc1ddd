/*
 * Lets the first start for a folder own an id on the session bus and turns later starts into
 * messages to it. The constructor connects the handlers, hand_over registers and either keeps the
 * id or forwards the profile change and the activation, and the callbacks set through on_activate
 * and on_profile then run in the process that owns the id. The handlers receive `this`, so the
 * object must outlive the application's signals.
 */
#include "window/single_instance.hpp"

#include <gtk/gtk.h>

#include <cstdint>
#include <cstdio>

#include "core/app_identity.hpp"
#include "core/escaped_controls.hpp"

namespace lumevrin::window {
namespace {

constexpr const char* kProfileAction = "set-profile";

// FNV-1a: the same folder gives the same id in every build and every process.
std::uint64_t folder_hash(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) {
    // The xor comes before the multiplication, as the 1a variant asks; the unsigned product wraps
    // at 64 bits.
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// The change as a{ss}: only the members the command line gave.
GVariant* profile_variant(const ProfileChange& change) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{ss}"));
  if (change.first_name) g_variant_builder_add(&builder, "{ss}", "firstName", change.first_name->c_str());
  if (change.last_name) g_variant_builder_add(&builder, "{ss}", "lastName", change.last_name->c_str());
  if (change.email) g_variant_builder_add(&builder, "{ss}", "email", change.email->c_str());
  // The result is a floating reference, taken over by the activation call it is passed to.
  return g_variant_builder_end(&builder);
}

ProfileChange profile_change(GVariant* variant) {
  ProfileChange change;
  const char* value = nullptr;
  // `&s` lends a pointer into the variant, so the value is taken while the variant lives. An
  // absent key leaves its member untouched.
  if (g_variant_lookup(variant, "firstName", "&s", &value)) change.first_name = value;
  if (g_variant_lookup(variant, "lastName", "&s", &value)) change.last_name = value;
  if (g_variant_lookup(variant, "email", "&s", &value)) change.email = value;
  return change;
}

}  // namespace

std::string application_id(const std::filesystem::path& config_dir, const std::filesystem::path& home) {
  const std::string id = kAppIdentifier;
  // Paths compare as written, without a look at the disk.
  if (config_dir == home / ".config" / kAppIdentifier) return id;
  char suffix[24];
  // A hash of 0xab gives ".f00000000000000ab": 18 characters and the NUL, within the 24. The "f"
  // is needed because no element of an application id may begin with a digit.
  std::snprintf(suffix, sizeof suffix, ".f%016llx", static_cast<unsigned long long>(folder_hash(config_dir.string())));
  return id + suffix;
}

SingleInstance::SingleInstance(const std::string& id, bool automation)
    : application_(gtk_application_new(id.c_str(), automation ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_DEFAULT_FLAGS)) {
  g_signal_connect(application_, "activate", G_CALLBACK(+[](GApplication*, gpointer self) {
                     auto* instance = static_cast<SingleInstance*>(self);
                     // Empty until on_activate is called; an activation before that does nothing.
                     if (instance->present_) instance->present_();
                   }),
                   this);
  // This type, profile_variant and profile_change describe one format and have to change together.
  GSimpleAction* action = g_simple_action_new(kProfileAction, G_VARIANT_TYPE("a{ss}"));
  g_signal_connect(action, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant* parameter, gpointer self) {
                     auto* instance = static_cast<SingleInstance*>(self);
                     if (instance->store_profile_) instance->store_profile_(profile_change(parameter));
                   }),
                   this);
  g_action_map_add_action(G_ACTION_MAP(application_), G_ACTION(action));
  // The action map keeps its own reference.
  g_object_unref(action);
}

bool SingleInstance::hand_over(const ProfileChange& profile) {
  GError* error = nullptr;
  if (!g_application_register(G_APPLICATION(application_), nullptr, &error)) {
    std::fprintf(stderr, "Could not register on the session bus (%s): a second start will open a second window.\n",
                 escaped_controls(error->message).c_str());
    g_error_free(error);
    return false;
  }
  // Not remote: this process owns the id, or runs as non-unique.
  if (!g_application_get_is_remote(G_APPLICATION(application_))) return false;
  if (!profile.empty()) g_action_group_activate_action(G_ACTION_GROUP(application_), kProfileAction, profile_variant(profile));
  g_application_activate(G_APPLICATION(application_));
  // The calls above only queue their messages, and the caller ends soon after a true answer.
  // Without the flush they could be lost with the process.
  if (GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(application_))) {
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  }
  return true;
}

void SingleInstance::on_activate(std::function<void()> present) { present_ = std::move(present); }

void SingleInstance::on_profile(std::function<void(const ProfileChange&)> store) { store_profile_ = std::move(store); }

void SingleInstance::release() {
  GApplication* application = G_APPLICATION(application_);
  GDBusConnection* bus = g_application_get_dbus_connection(application);
  if (bus == nullptr || g_application_get_is_remote(application)) return;
  // Waits up to 1000 ms for the bus to answer, so that the name is normally free before the caller
  // goes on; a failure leaves `reply` null and is passed over.
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                "ReleaseName", g_variant_new("(s)", g_application_get_application_id(application)),
                                                nullptr, G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
  if (reply != nullptr) g_variant_unref(reply);
}

}  // namespace lumevrin::window
