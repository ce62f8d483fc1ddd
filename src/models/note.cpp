/*
 * Turns a note into JSON for replies and reads the page's note input, each through its own field
 * table.
 */
#include "models/note.hpp"

#include "models/record_fields.hpp"

namespace lumevrin::models {

namespace {

// Serves writing only: write_record follows this order and looks at neither presence nor size
// limit.
constexpr Field<Note> kNoteFields[] = {
    {"id", &Note::id},
    {"entityType", &Note::entity_type},
    {"entityId", &Note::entity_id},
    {"content", &Note::content, Presence::optional, kMaxRichTextBytes},
    {"createdAt", &Note::created_at},
    {"updatedAt", &Note::updated_at},
};

// Absent `content` stays empty. If both ids are missing, the error names `entityType`, the first
// in the table.
constexpr Field<NoteInput> kNoteInputFields[] = {
    {"entityType", &NoteInput::entity_type, kRequired},
    {"entityId", &NoteInput::entity_id, kRequired},
    {"content", &NoteInput::content, Presence::optional, kMaxRichTextBytes},
};

}  // namespace

void write_json(JsonWriter& writer, const Note& note) {
  write_record<Note>(writer, note, kNoteFields);
}

ReadResult<NoteInput> read_note_input(const nlohmann::json& input) {
  return read_record<NoteInput>(input, kNoteInputFields, "struct NoteInput");
}

}  // namespace lumevrin::models
