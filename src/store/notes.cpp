/*
 * Reads and writes note rows, each call running one SQL statement. The look-ups key on the pair of
 * entity type and entity id and keep three outcomes apart: an error, an empty optional for no row,
 * and the mapped row. The writes change a note by its own id, so an overwrite first takes that id
 * from find_note_stamp. No transaction is opened here, so the caller has to keep a look-up and the
 * write that follows together.
 */
#include "store/notes.hpp"

#include "core/sqlite/statement_helpers.hpp"
#include "store/row_list.hpp"

namespace lumevrin::store {
namespace {

using models::Note;

// Columns are matched to members by position, so this list and the SELECT in find_note must change
// together.
Result<Note> note_from_row(const sqlite::Statement& row) {
  return record_from_row(row, &Note::id, &Note::entity_type, &Note::entity_id, &Note::content, &Note::created_at,
                         &Note::updated_at);
}

}  // namespace

Result<std::optional<Note>> find_note(sqlite::Connection& connection, const std::string& entity_type,
                                      const std::string& entity_id) {
  auto row = sqlite::query_optional_row(connection,
                                        "SELECT id, entity_type, entity_id, content, created_at, updated_at\n"
                                        "         FROM notes\n"
                                        "         WHERE entity_type = ?1 AND entity_id = ?2\n"
                                        "         LIMIT 1",
                                        entity_type, entity_id);
  if (!row) return std::unexpected(row.error());
  // No row is a success holding an empty optional; only a failed statement takes the error path
  // above.
  if (!*row) return std::optional<Note>();
  auto note = note_from_row(**row);
  if (!note) return std::unexpected(note.error());
  return std::optional<Note>(std::move(*note));
}

Result<std::optional<NoteStamp>> find_note_stamp(sqlite::Connection& connection, const std::string& entity_type,
                                                 const std::string& entity_id) {
  auto row = sqlite::query_optional_row(
      connection, "SELECT id, created_at FROM notes WHERE entity_type = ?1 AND entity_id = ?2 LIMIT 1", entity_type,
      entity_id);
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<NoteStamp>();
  auto stamp = record_from_row(**row, &NoteStamp::id, &NoteStamp::created_at);
  if (!stamp) return std::unexpected(stamp.error());
  return std::optional<NoteStamp>(std::move(*stamp));
}

// A plain INSERT replaces nothing, so the caller looks for an existing note first.
Status insert_note(sqlite::Connection& connection, const Note& note) {
  return sqlite::run_statement(connection,
                               "INSERT INTO notes (id, entity_type, entity_id, content, created_at, updated_at)\n"
                               "             VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                               note.id, note.entity_type, note.entity_id, note.content, note.created_at,
                               note.updated_at);
}

// The creation time and the owning record stay as they are. An id that matches no row changes
// nothing, which SQLite does not count as an error.
Status update_note_content(sqlite::Connection& connection, const std::string& id, const std::string& content,
                           const std::string& updated_at) {
  return sqlite::run_statement(connection, "UPDATE notes SET content = ?1, updated_at = ?2 WHERE id = ?3", content,
                               updated_at, id);
}

Status delete_note(sqlite::Connection& connection, const std::string& id) {
  return sqlite::run_statement(connection, "DELETE FROM notes WHERE id = ?1", id);
}

}  // namespace lumevrin::store
