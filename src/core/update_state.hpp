#pragma once

#include <optional>
#include <string>

namespace lumevrin {

// The outcome of the last update check, as get_update_status answers it.
struct UpdateStatus {
  enum class Kind { UpToDate, Available, Error };
  Kind kind = Kind::UpToDate;
  std::string version;                  // Available
  std::optional<std::string> notes;     // Available
  std::optional<std::string> pub_date;  // Available
  std::string message;                  // Error

  static UpdateStatus up_to_date() { return {}; }
};

// The update found by the last successful check; owned by the self-update facility.
struct PendingUpdate;

}  // namespace lumevrin
