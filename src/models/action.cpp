/*
 * Writes and reads actions through two member tables built at compile time from kActionFields, so
 * the JSON form is changed there and not here.
 */
#include "models/action.hpp"

#include "models/record_fields.hpp"

namespace lumevrin::models {

namespace {

constexpr auto kActionJson = record_side(kActionFields);
// The id and the two times have no input member, so this table cannot hold them.
constexpr auto kActionInputJson = input_side<kActionFields>();

}  // namespace

void write_json(JsonWriter& writer, const Action& action) {
  write_record<Action>(writer, action, kActionJson);
}

ReadResult<ActionInput> read_action_input(const nlohmann::json& input) {
  return read_record<ActionInput>(input, kActionInputJson, "struct ActionInput");
}

ReadResult<Action> read_action(JsonTextReader& reader) {
  return read_record<Action>(reader, kActionJson, "struct Action");
}

}  // namespace lumevrin::models
