#include "commands/database_move.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "store/attachment_store.hpp"
#include "store/attachments.hpp"
#include "core/database/open_database.hpp"
#include "core/db_config.hpp"
#include "core/files/database_files.hpp"
#include "core/files/database_lock.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/removed_unless_kept.hpp"
#include "core/sqlite/transaction.hpp"

namespace lumevrin::commands {
namespace {

namespace fs = std::filesystem;

AppError copy_failed(const std::string& reason) { return AppError::other("copy database file: " + reason); }
AppError attachments_failed(const std::string& reason) { return AppError::other("copy attachments: " + reason); }

// SQLite would take a -wal or -journal file found beside the new name for its own and replay
// it into the copy; a file at the name itself is someone's data.
Status refuse_existing_files(const fs::path& target) {
  for (const auto& file : files::database_files(target)) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) == 0) {
      return std::unexpected(copy_failed("a file already exists at " + file.string()));
    }
    if (errno != ENOENT && errno != ENOTDIR) return std::unexpected(copy_failed(os_error_text(errno)));
  }
  return {};
}

struct StoredCopy {
  std::string id;
  fs::path from;
  fs::path to;
};

bool same_folder(const fs::path& left, const fs::path& right) {
  std::error_code error;
  const auto a = fs::weakly_canonical(left, error);
  if (error) return false;
  const auto b = fs::weakly_canonical(right, error);
  return !error && a == b;
}

// The attachments whose copies the old store holds, and where they go in the new one. Rows
// pointing elsewhere (an edited or foreign database) are left as they are.
Result<std::vector<StoredCopy>> plan_attachment_copies(sqlite::Connection& db, const fs::path& old_store,
                                                       const fs::path& new_store) {
  auto stored = store::load_stored_paths(db);
  if (!stored) return std::unexpected(stored.error());
  std::error_code error;
  const fs::path resolved_store = fs::weakly_canonical(old_store, error);
  if (error) return std::unexpected(attachments_failed(os_error_text(error)));
  std::vector<StoredCopy> copies;
  for (auto& [id, stored_path] : *stored) {
    if (!store::is_inside_store(old_store, stored_path)) continue;
    const fs::path from = fs::weakly_canonical(stored_path, error);
    if (error) continue;
    copies.push_back({std::move(id), from, new_store / from.lexically_relative(resolved_store)});
  }
  return copies;
}

// Whether the file at `path` holds exactly the bytes left to read in `source`.
bool holds_same_bytes(const files::FileDescriptor& source, const fs::path& path) {
  auto other = files::open_regular_file(path, files::kMaxCopiedFileBytes);
  if (!other) return false;
  char left[64 * 1024];
  char right[sizeof left];
  while (true) {
    const ssize_t got = ::read(source.get(), left, sizeof left);
    if (got < 0) return false;
    ssize_t matched = 0;
    while (matched < got) {
      const ssize_t more = ::read(other->get(), right + matched, static_cast<std::size_t>(got - matched));
      if (more <= 0) return false;
      matched += more;
    }
    if (std::memcmp(left, right, static_cast<std::size_t>(got)) != 0) return false;
    if (got == 0) return ::read(other->get(), right, 1) == 0;
  }
}

Status copy_attachments(const std::vector<StoredCopy>& copies, const fs::path& new_store,
                        files::RemovedUnlessKept& made) {
  if (copies.empty()) return {};
  if (auto created = files::create_folders(new_store, made); !created) {
    return std::unexpected(attachments_failed(created.error().inner()));
  }
  for (const auto& copy : copies) {
    auto source = files::open_regular_file(copy.from, files::kMaxCopiedFileBytes);
    // A copy the user removed by hand: there is nothing to bring, the row moves all the same.
    if (!source && !fs::exists(copy.from)) continue;
    if (!source) return std::unexpected(attachments_failed(copy.from.string() + ": " + source.error().inner()));
    // The same copy left in the store by an earlier stay of the database in that folder (a move
    // back to the default place) is taken as it is; anything else there stays untouched.
    if (fs::exists(copy.to)) {
      if (holds_same_bytes(*source, copy.to)) continue;
      return std::unexpected(attachments_failed("a different file already exists at " + copy.to.string()));
    }
    if (auto copied = files::copy_into_new_file(*source, copy.to, files::kMaxCopiedFileBytes); !copied) {
      return std::unexpected(attachments_failed(copy.to.string() + ": " + copied.error().inner()));
    }
    made.add_file(copy.to);
  }
  return files::sync_folder(new_store);
}

Status rewrite_stored_paths(sqlite::Connection& db, const std::vector<StoredCopy>& copies) {
  if (copies.empty()) return {};
  auto transaction = sqlite::Transaction::begin(db);
  if (!transaction) return std::unexpected(transaction.error());
  for (const auto& copy : copies) {
    if (auto updated = store::set_stored_path(db, copy.id, copy.to.string()); !updated) return updated;
  }
  return transaction->commit();
}

}  // namespace

Status move_database(AppState& state, const fs::path& target, const std::function<Status()>& record) {
  if (files::names_database_file(state.db_path, target)) {
    return std::unexpected(copy_failed("the target is a file of the database in use"));
  }
  if (auto free = refuse_existing_files(target); !free) return free;
  // Its record goes whichever way the move ends, and only after what the move made is gone.
  files::RemovedUnlessKept marker;
  // What this move makes, removed unless it finishes: folders first, so they go last.
  files::RemovedUnlessKept made;
  if (target.has_parent_path()) {
    if (auto created = files::create_folders(target.parent_path(), made); !created) {
      return std::unexpected(AppError::other("create destination dir: " + created.error().inner()));
    }
  }
  auto old_store = store::attachment_store(state.db_path);
  if (!old_store) return std::unexpected(old_store.error());
  auto new_store = store::attachment_store(target);
  if (!new_store) return std::unexpected(copy_failed(new_store.error().inner()));

  // Held to the end: nothing may be written to the old file once the copy is taken.
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  // Noted first, so that the start after a crash part-way removes what this move made.
  if (auto noted = write_move_marker(state.config_dir, target); !noted) return noted;
  marker.add_file(state.config_dir / kMoveMarkerFileName);
  // The copy's file is made empty and locked before anything is written to it, so no other
  // program opens it between the copy and the switch. Only once made is it this move's to
  // remove: a file another program made there meanwhile stays.
  if (auto created = files::create_empty_file(target); !created) return std::unexpected(copy_failed(created.error().inner()));
  made.add_database_files(target);
  auto target_lock = files::DatabaseLock::take(target);
  if (!target_lock) return std::unexpected(copy_failed(target_lock.error().inner()));
  // As backups are taken: one snapshot through the program's own connection.
  if (auto copied = (*db)->execute("VACUUM INTO ?1", target.string()); !copied) {
    return std::unexpected(copy_failed(copied.error().inner()));
  }
  if (auto synced = files::sync_file(target); !synced) return std::unexpected(copy_failed(synced.error().inner()));
  auto copy = database::open_database(target.string());
  if (!copy) return std::unexpected(copy_failed(copy.error().inner()));

  if (!same_folder(*old_store, *new_store)) {
    auto copies = plan_attachment_copies(*copy, *old_store, *new_store);
    if (!copies) return std::unexpected(copies.error());
    if (auto copied = copy_attachments(*copies, *new_store, made); !copied) return copied;
    if (auto rewritten = rewrite_stored_paths(*copy, *copies); !rewritten) return rewritten;
  }
  if (auto recorded = record(); !recorded) return recorded;

  **db = std::move(*copy);
  state.db_companions = files::DatabaseCompanions::note((*db)->file_name());
  state.db_path = target;
  state.db_lock = std::move(*target_lock);
  made.keep();
  return {};
}

void remove_interrupted_move(const fs::path& config_dir, const fs::path& db_path) {
  const auto target = read_move_marker(config_dir);
  if (!target) return;
  // Recorded as the location, the copy was whole: it is the database now. Otherwise the copy
  // never became the database, and a later move to the same place must find it free.
  if (!same_path(target->string(), db_path.string()) && !files::names_database_file(db_path, *target)) {
    files::remove_database_files(*target);
  }
  remove_move_marker(config_dir);
}

}  // namespace lumevrin::commands
