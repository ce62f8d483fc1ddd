/*
 * Serves the commands that read, write and delete the note attached to a record. Each command
 * takes the database lock first, holds it until it returns and leaves the SQL to the store
 * functions; a failed lock or statement goes back as the error. The last function ties the
 * commands to their names and argument readers.
 */
#include "commands/notes.hpp"

#include "core/clock.hpp"
#include "store/notes.hpp"

namespace lumevrin::commands {

using models::Note;
using models::NoteInput;

Result<std::optional<Note>> get_note(AppState& state, const std::string& entity_type, const std::string& entity_id) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return store::find_note(**db, entity_type, entity_id);
}

Result<Note> upsert_note(AppState& state, const NoteInput& input) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  const std::string now = now_timestamp();
  // The lookup and the write share one lock, so two upserts for the same record cannot both find
  // nothing and insert.
  auto existing = store::find_note_stamp(**db, input.entity_type, input.entity_id);
  if (!existing) return std::unexpected(existing.error());
  if (*existing) {
    if (auto updated = store::update_note_content(**db, (*existing)->id, input.content, now); !updated) {
      return std::unexpected(updated.error());
    }
    // Put together without reading the row back: id and creation time come from the stored note.
    return Note{(*existing)->id, input.entity_type, input.entity_id, input.content, (*existing)->created_at, now};
  }
  Note note{new_id(), input.entity_type, input.entity_id, input.content, now, now};
  if (auto inserted = store::insert_note(**db, note); !inserted) return std::unexpected(inserted.error());
  return note;
}

Status delete_note(AppState& state, const std::string& id) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return store::delete_note(**db, id);
}

std::vector<CommandEntry> note_commands() {
  const StateArg state{"state"};
  return {
      sync_command("get_note", get_note, state, TextArg{"entityType"}, TextArg{"entityId"}),
      sync_command("upsert_note", upsert_note, state, RecordArg<NoteInput>{"input", models::read_note_input}),
      sync_command("delete_note", delete_note, state, TextArg{"id"}),
  };
}

}  // namespace lumevrin::commands
