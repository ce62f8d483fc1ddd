/*
 * Reads and writes the rows of the attachments table; the files that the rows point to are not
 * touched here. Values are bound and read by position, so column lists, placeholders and arguments
 * have to be changed together. Failures go back to the caller as errors, except that
 * load_stored_paths leaves out rows whose values it cannot read.
 */
#include "store/attachments.hpp"

#include "core/sqlite/statement_helpers.hpp"
#include "store/row_list.hpp"

namespace lumevrin::store {
namespace {

using models::Attachment;

// The members stand in the column order of the SELECT in load_attachments_of. Swapping two text
// members would still compile and would mix up their values.
Result<Attachment> attachment_from_row(const sqlite::Statement& row) {
  return record_from_row(row, &Attachment::id, &Attachment::entity_type, &Attachment::entity_id,
                         &Attachment::file_name, &Attachment::stored_path, &Attachment::mime_type,
                         &Attachment::size_bytes, &Attachment::created_at);
}

}  // namespace

// An owner is the type and the id together, so equal ids under different types stay apart. Rows
// with the same created_at come in no fixed order.
Result<std::vector<Attachment>> load_attachments_of(sqlite::Connection& connection, const std::string& entity_type,
                                                    const std::string& entity_id) {
  return read_row_list(connection,
                       "SELECT id, entity_type, entity_id, file_name, stored_path, mime_type, size_bytes, created_at\n"
                       "         FROM attachments\n"
                       "         WHERE entity_type = ?1 AND entity_id = ?2\n"
                       "         ORDER BY created_at DESC",
                       attachment_from_row, entity_type, entity_id);
}

Status insert_attachment(sqlite::Connection& connection, const Attachment& attachment) {
  return sqlite::run_statement(
      connection,
      "INSERT INTO attachments (id, entity_type, entity_id, file_name, stored_path, mime_type, "
      "size_bytes, created_at)\n"
      "         VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
      attachment.id, attachment.entity_type, attachment.entity_id, attachment.file_name, attachment.stored_path,
      attachment.mime_type, attachment.size_bytes, attachment.created_at);
}

Result<std::string> stored_path_of(sqlite::Connection& connection, const std::string& id) {
  auto row = sqlite::query_row(connection, "SELECT stored_path FROM attachments WHERE id = ?1", id);
  if (!row) return std::unexpected(row.error());
  // Reading the column can fail as well, and that result is passed on as it is.
  return row->text(0);
}

// Removes only the row, so a caller that still needs the file's path has to read it with
// stored_path_of first.
Status delete_attachment(sqlite::Connection& connection, const std::string& id) {
  return sqlite::run_statement(connection, "DELETE FROM attachments WHERE id = ?1", id);
}

Result<std::vector<StoredPath>> load_stored_paths(sqlite::Connection& connection) {
  auto statement = connection.prepare("SELECT id, stored_path FROM attachments");
  if (!statement) return std::unexpected(statement.error());
  std::vector<StoredPath> paths;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return paths;
    auto id = statement->text(0);
    auto stored_path = statement->text(1);
    // A row whose id or path cannot be read is left out so that it does not hide the others,
    // whereas a failed step ends the whole load.
    if (id && stored_path) paths.push_back({std::move(*id), std::move(*stored_path)});
  }
}

Status set_stored_path(sqlite::Connection& connection, const std::string& id, const std::string& stored_path) {
  // The path is ?1 and the id ?2, the reverse of the parameter order; both are strings, so a
  // mix-up would compile.
  return sqlite::run_statement(connection, "UPDATE attachments SET stored_path = ?1 WHERE id = ?2", stored_path, id);
}

}  // namespace lumevrin::store
