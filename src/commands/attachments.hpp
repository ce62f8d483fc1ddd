#pragma once

#include <string>
#include <vector>

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "core/dispatch/command.hpp"
#include "core/platform/app_handle.hpp"
#include "models/attachment.hpp"

namespace lumevrin::commands {

// Newest first.
Result<std::vector<models::Attachment>> list_attachments(AppState& state, const std::string& entity_type,
                                                         const std::string& entity_id);
// Copies the file into the attachment store, then records it; the lock is held only for the
// insert, so a long copy never holds up the database.
Result<models::Attachment> add_attachment(AppState& state, const std::string& entity_type, const std::string& entity_id,
                                          const std::string& source_path);
// Removes the row and, when it lies in the store, the stored copy.
Status delete_attachment(AppState& state, const std::string& id);
// Opens the stored copy with the system's default application.
Status open_attachment(AppHandle& app, AppState& state, const std::string& id);

// list_attachments, add_attachment, delete_attachment, open_attachment
std::vector<CommandEntry> attachment_commands();

}  // namespace lumevrin::commands
