#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "core/dispatch/command.hpp"
#include "models/note.hpp"

namespace lumevrin::commands {

Result<std::optional<models::Note>> get_note(AppState& state, const std::string& entity_type,
                                             const std::string& entity_id);
// Writes the record's one note: replaces the content of the note it has, else creates it.
Result<models::Note> upsert_note(AppState& state, const models::NoteInput& input);
Status delete_note(AppState& state, const std::string& id);

// get_note, upsert_note, delete_note
std::vector<CommandEntry> note_commands();

}  // namespace lumevrin::commands
