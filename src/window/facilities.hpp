#pragma once

#include <functional>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "core/dispatch/invocation.hpp"

typedef struct _GtkWindow GtkWindow;

namespace lumevrin {
class AppHandle;
}

namespace lumevrin::window {

// A facility command: reads its arguments, answers once through the responder (now or later).
using FacilityHandler = std::function<void(const nlohmann::json& arguments, Responder respond)>;
using FacilityTable = std::unordered_map<std::string_view, FacilityHandler>;

// What the facilities reach of the running window.
struct AppConfig;

class ScriptedDialogs;
class RecordingOpener;

struct FacilityContext {
  AppHandle& app;
  const AppConfig& config;
  std::function<GtkWindow*()> window;
  // Set under --automation only: the test answers the dialogs and reads what was opened.
  ScriptedDialogs* scripted_dialogs = nullptr;
  RecordingOpener* recording_opener = nullptr;
};

// The facility commands this layer implements, keyed "plugin:<facility>|<command>". A granted
// command missing here is answered like an unknown command.
FacilityTable facility_commands(FacilityContext context);

// Commands that exist only under --automation, for the end-to-end tests.
FacilityTable automation_commands(FacilityContext context);

}  // namespace lumevrin::window
