#pragma once

#include <string>
#include <vector>

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"
#include "models/attachment.hpp"

// The attachments' rows; their copies live in the attachment store (attachment_store.hpp). The
// caller holds the `db` lock.
namespace lumevrin::store {

// The record's attachments, newest first.
Result<std::vector<models::Attachment>> load_attachments_of(sqlite::Connection& connection,
                                                            const std::string& entity_type,
                                                            const std::string& entity_id);
Status insert_attachment(sqlite::Connection& connection, const models::Attachment& attachment);
// Where the attachment's copy was stored; an unknown id or a value that is not text fails.
Result<std::string> stored_path_of(sqlite::Connection& connection, const std::string& id);
Status delete_attachment(sqlite::Connection& connection, const std::string& id);

// An attachment's id and where its copy was stored.
struct StoredPath {
  std::string id;
  std::string stored_path;
};
// Every attachment's stored path; a row whose id or path is not text is left out.
Result<std::vector<StoredPath>> load_stored_paths(sqlite::Connection& connection);
Status set_stored_path(sqlite::Connection& connection, const std::string& id, const std::string& stored_path);

}  // namespace lumevrin::store
