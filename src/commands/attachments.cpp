/*
 * Keeps files attached to entities as copies in a store folder worked out from the database's
 * path, with a database row for each copy. Adding writes the copy first and the row last, while
 * deleting takes the row first and the copy after it, so a step that fails in between does not
 * leave a row whose copy was never made or is already gone. Deleting and opening touch a file only
 * if its recorded path lies inside the store.
 */
#include "commands/attachments.hpp"

#include "commands/mime_types.hpp"
#include "store/attachment_store.hpp"
#include "store/attachments.hpp"
#include "core/clock.hpp"
#include "core/dispatch/path_arguments.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/removed_unless_kept.hpp"

namespace lumevrin::commands {
namespace {

namespace fs = std::filesystem;
using models::Attachment;

// Takes the `db` lock itself and releases it on return, so the caller must not already hold it.
Status insert_attachment(AppState& state, const Attachment& attachment) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return store::insert_attachment(**db, attachment);
}

// A size that cannot be read becomes none, and the attachment is still recorded without it.
std::optional<int64_t> size_of(const fs::path& file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  if (error) return std::nullopt;
  return static_cast<int64_t>(size);
}

}  // namespace

Result<std::vector<Attachment>> list_attachments(AppState& state, const std::string& entity_type,
                                                 const std::string& entity_id) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return store::load_attachments_of(**db, entity_type, entity_id);
}

Result<Attachment> add_attachment(AppState& state, const std::string& entity_type, const std::string& entity_id,
                                  const std::string& source_path) {
  // Worked out afresh in each call, because moving the database changes `db_path` and the store
  // with it.
  auto store = store::attachment_store(state.db_path);
  if (!store) return std::unexpected(store.error());
  if (auto made = files::create_dir_all(*store); !made) return std::unexpected(made.error());
  // A pipe would block every command, a device fill the disk.
  auto source = files::open_regular_file(source_path, files::kMaxCopiedFileBytes);
  if (!source) return std::unexpected(source.error());

  // The id is made before the copy because the stored name is built from it and the file name.
  Attachment attachment{.id = new_id(), .entity_type = entity_type, .entity_id = entity_id,
                        .file_name = store::attached_file_name(source_path)};
  const fs::path destination = *store / store::stored_name(attachment.id, attachment.file_name);
  if (auto copied = files::copy_into_new_file(*source, destination, files::kMaxCopiedFileBytes); !copied) {
    return std::unexpected(copied.error());
  }
  files::RemovedUnlessKept copy(destination);  // a failure from here on leaves no orphan in the store

  // Measured on the copy, so the row describes the stored bytes even if the source changes
  // afterwards.
  attachment.size_bytes = size_of(destination);
  attachment.mime_type = guess_mime_type(store::extension_of(attachment.file_name));
  attachment.created_at = now_timestamp();
  attachment.stored_path = destination.string();
  if (auto recorded = insert_attachment(state, attachment); !recorded) return std::unexpected(recorded.error());
  // The row now refers to the copy; without this call the guard would remove the file on return.
  copy.keep();
  return attachment;
}

Status delete_attachment(AppState& state, const std::string& id) {
  // An error here is not returned: the row is still deleted, and only the file removal below is
  // skipped.
  auto store = store::attachment_store(state.db_path);
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  // A row without a readable path is still deleted: there is just no file to remove with it.
  std::optional<std::string> stored_path;
  if (auto path = store::stored_path_of(**db, id)) stored_path = std::move(*path);
  if (auto deleted = store::delete_attachment(**db, id); !deleted) return deleted;
  if (stored_path && store && store::is_inside_store(*store, *stored_path)) {
    std::error_code ignored;  // a copy already gone or in use leaves nothing to undo
    fs::remove(*stored_path, ignored);
  }
  return {};
}

Status open_attachment(AppHandle& app, AppState& state, const std::string& id) {
  std::string stored_path;
  {
    // The block ends the lock before the opener is called, so starting an application does not
    // hold up other commands.
    auto db = lock_db(state);
    if (!db) return std::unexpected(db.error());
    auto path = store::stored_path_of(**db, id);
    if (!path) return std::unexpected(path.error());
    stored_path = std::move(*path);
  }
  auto store = store::attachment_store(state.db_path);
  if (!store) return std::unexpected(store.error());
  if (!store::is_inside_store(*store, stored_path)) {
    return std::unexpected(AppError::other("open attachment: file is outside the attachment store"));
  }
  if (auto opened = app.opener().open_path(stored_path); !opened) {
    return std::unexpected(AppError::other(opened.error().inner()));
  }
  return {};
}

// Arguments are listed in the order of each handler's parameters. `entityType` and `entityId` are
// both text, so their types would not reveal a swap.
std::vector<CommandEntry> attachment_commands() {
  const StateArg state{"state"};
  const TextArg entity_type{"entityType"};
  const TextArg entity_id{"entityId"};
  return {
      sync_command("list_attachments", list_attachments, state, entity_type, entity_id),
      sync_command("add_attachment", add_attachment, state, entity_type, entity_id, PathArg{"sourcePath"}),
      sync_command("delete_attachment", delete_attachment, state, TextArg{"id"}),
      sync_command("open_attachment", open_attachment, AppArg{}, state, TextArg{"id"}),
  };
}

}  // namespace lumevrin::commands
