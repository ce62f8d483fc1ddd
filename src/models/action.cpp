#include "models/action.hpp"

#include "models/record_fields.hpp"

namespace lumevrin::models {

namespace {

constexpr Field<Action> kActionFields[] = {
    {"id", &Action::id, kRequired},
    {"title", &Action::title, kRequired},
    {"status", &Action::status, kRequired},
    {"preparation", &Action::preparation, Presence::optional, kMaxRichTextBytes},
    {"conclusion", &Action::conclusion, Presence::optional, kMaxRichTextBytes},
    {"scheduledDate", &Action::scheduled_date, kRequired},
    {"completedDate", &Action::completed_date},
    {"discussionType", &Action::discussion_type},
    {"toPersonIds", &Action::to_person_ids, kRequired},
    {"createdAt", &Action::created_at, kRequired},
    {"updatedAt", &Action::updated_at, kRequired},
};

constexpr Field<ActionInput> kActionInputFields[] = {
    {"title", &ActionInput::title},
    {"status", &ActionInput::status},
    {"preparation", &ActionInput::preparation, Presence::optional, kMaxRichTextBytes},
    {"conclusion", &ActionInput::conclusion, Presence::optional, kMaxRichTextBytes},
    {"scheduledDate", &ActionInput::scheduled_date},
    {"completedDate", &ActionInput::completed_date},
    {"discussionType", &ActionInput::discussion_type},
    {"toPersonIds", &ActionInput::to_person_ids},
};

}  // namespace

void write_json(JsonWriter& writer, const Action& action) {
  write_record<Action>(writer, action, kActionFields);
}

ReadResult<ActionInput> read_action_input(const nlohmann::json& input) {
  return read_record<ActionInput>(input, kActionInputFields, "struct ActionInput");
}

ReadResult<Action> read_action(JsonTextReader& reader) {
  return read_record<Action>(reader, kActionFields, "struct Action");
}

}  // namespace lumevrin::models
