#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/json_writer.hpp"
#include "models/read_errors.hpp"

namespace lumevrin::models {

class JsonTextReader;

// The status a new action gets when the page sends none; also the column's default.
inline constexpr std::string_view kDefaultActionStatus = "to do";

// A meeting, call, message or to-do. Dates and status are free texts, stored as sent. Copies are
// deep, so the dashboard can hold its own.
struct Action {
  std::string id;
  std::string title;
  std::string status;
  std::optional<std::string> preparation;
  std::optional<std::string> conclusion;
  std::string scheduled_date;
  std::optional<std::string> completed_date;
  std::optional<std::string> discussion_type;
  std::vector<std::string> to_person_ids;
  std::string created_at;
  std::string updated_at;

  bool operator==(const Action&) const = default;
};

struct ActionInput {
  std::string title;
  // Applied only when the member is absent: an empty status stays empty, null is refused.
  std::string status{kDefaultActionStatus};
  std::optional<std::string> preparation;
  std::optional<std::string> conclusion;
  std::string scheduled_date;
  std::optional<std::string> completed_date;
  std::optional<std::string> discussion_type;
  std::vector<std::string> to_person_ids;

  bool operator==(const ActionInput&) const = default;
};

void write_json(JsonWriter& writer, const Action& action);
ReadResult<ActionInput> read_action_input(const nlohmann::json& input);
ReadResult<Action> read_action(JsonTextReader& reader);

}  // namespace lumevrin::models
