#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/fields.hpp"
#include "models/json_writer.hpp"
#include "models/read_errors.hpp"

namespace lumevrin::models {

class JsonTextReader;

// The status a new action gets when the page sends none; also the column's default.
inline constexpr std::string_view kDefaultActionStatus = "to do";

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

// A meeting, call, message or to-do. Dates and status are free texts, stored as sent. Copies are
// deep, so the dashboard can hold its own.
struct Action : StoredId, ActionInput, StoredTimes {
  bool operator==(const Action&) const = default;
};

using ActionField = RecordField<Action, ActionInput>;

// The fields in the order of the JSON form (see RecordField); the CSV import's cells are
// positions in its own file layout. Dates and status are stored as sent: completed_date is
// never derived from the status.
inline constexpr ActionField kActionFields[] = {
    ActionField::id(),
    ActionField::of("title", &ActionInput::title, "title")
        .required()
        .imported_from(1, CsvCellRule::required_text),
    ActionField::of("status", &ActionInput::status, "status")
        .required()
        .imported_from(2, CsvCellRule::action_status),
    ActionField::of("preparation", &ActionInput::preparation, "preparation")
        .at_most(kMaxRichTextBytes),
    ActionField::of("conclusion", &ActionInput::conclusion, "conclusion").at_most(kMaxRichTextBytes),
    ActionField::of("scheduledDate", &ActionInput::scheduled_date, "scheduled_date")
        .required()
        .imported_from(6, CsvCellRule::scheduled_date),
    ActionField::of("completedDate", &ActionInput::completed_date, "completed_date")
        .imported_from(7, CsvCellRule::date),
    ActionField::of("discussionType", &ActionInput::discussion_type, "discussion_type")
        .imported_from(5, CsvCellRule::optional_text),
    ActionField::of("toPersonIds", &ActionInput::to_person_ids, "").required().csv_joined_by(";"),
    ActionField::created_at(),
    ActionField::updated_at(),
};

void write_json(JsonWriter& writer, const Action& action);
ReadResult<ActionInput> read_action_input(const nlohmann::json& input);
ReadResult<Action> read_action(JsonTextReader& reader);

}  // namespace lumevrin::models
