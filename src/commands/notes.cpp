#include "commands/notes.hpp"

#include "store/row_reader.hpp"
#include "core/clock.hpp"
#include "core/sqlite/statement_helpers.hpp"

namespace lumevrin::commands {
namespace {

using models::Note;
using models::NoteInput;
using store::RowReader;

Result<Note> note_from_row(const sqlite::Statement& row) {
  Note note;
  RowReader read(row);
  read(note.id)(note.entity_type)(note.entity_id)(note.content)(note.created_at)(note.updated_at);
  if (auto read_all = read.finish(); !read_all) return std::unexpected(read_all.error());
  return note;
}

struct ExistingNote {
  std::string id;
  std::string created_at;
};

// A failed look-up is an error, not "no note": going on to insert would give the record a
// second note.
Result<std::optional<ExistingNote>> find_note(sqlite::Connection& connection, const NoteInput& input) {
  auto row = query_optional_row(connection,
                                "SELECT id, created_at FROM notes WHERE entity_type = ?1 AND entity_id = ?2 LIMIT 1",
                                input.entity_type, input.entity_id);
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<ExistingNote>();
  ExistingNote existing;
  RowReader read(**row);
  read(existing.id)(existing.created_at);
  if (auto read_all = read.finish(); !read_all) return std::unexpected(read_all.error());
  return std::optional<ExistingNote>(std::move(existing));
}

}  // namespace

Result<std::optional<Note>> get_note(AppState& state, const std::string& entity_type, const std::string& entity_id) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  auto row = query_optional_row(**db,
                                "SELECT id, entity_type, entity_id, content, created_at, updated_at\n"
                                "         FROM notes\n"
                                "         WHERE entity_type = ?1 AND entity_id = ?2\n"
                                "         LIMIT 1",
                                entity_type, entity_id);
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<Note>();
  auto note = note_from_row(**row);
  if (!note) return std::unexpected(note.error());
  return std::optional<Note>(std::move(*note));
}

Result<Note> upsert_note(AppState& state, const NoteInput& input) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  const std::string now = now_timestamp();
  auto existing = find_note(**db, input);
  if (!existing) return std::unexpected(existing.error());
  if (*existing) {
    if (auto updated = (*db)->execute("UPDATE notes SET content = ?1, updated_at = ?2 WHERE id = ?3", input.content,
                                      now, (*existing)->id);
        !updated) {
      return std::unexpected(updated.error());
    }
    return Note{(*existing)->id, input.entity_type, input.entity_id, input.content, (*existing)->created_at, now};
  }
  Note note{new_id(), input.entity_type, input.entity_id, input.content, now, now};
  if (auto inserted = (*db)->execute("INSERT INTO notes (id, entity_type, entity_id, content, created_at, updated_at)\n"
                                     "             VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                                     note.id, note.entity_type, note.entity_id, note.content, note.created_at,
                                     note.updated_at);
      !inserted) {
    return std::unexpected(inserted.error());
  }
  return note;
}

Status delete_note(AppState& state, const std::string& id) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  if (auto deleted = (*db)->execute("DELETE FROM notes WHERE id = ?1", id); !deleted) {
    return std::unexpected(deleted.error());
  }
  return {};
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
