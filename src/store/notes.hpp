#pragma once

#include <optional>
#include <string>

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"
#include "models/note.hpp"

// The notes of records, one per record at most. The caller holds the `db` lock.
namespace lumevrin::store {

// The record's note, or none.
Result<std::optional<models::Note>> find_note(sqlite::Connection& connection, const std::string& entity_type,
                                              const std::string& entity_id);

// What an overwrite keeps of the note a record already has.
struct NoteStamp {
  std::string id;
  std::string created_at;
};

// The record's note as an overwrite needs it, or none. A failed look-up is an error, not "no
// note": going on to insert would give the record a second note.
Result<std::optional<NoteStamp>> find_note_stamp(sqlite::Connection& connection, const std::string& entity_type,
                                                 const std::string& entity_id);
Status insert_note(sqlite::Connection& connection, const models::Note& note);
Status update_note_content(sqlite::Connection& connection, const std::string& id, const std::string& content,
                           const std::string& updated_at);
Status delete_note(sqlite::Connection& connection, const std::string& id);

}  // namespace lumevrin::store
