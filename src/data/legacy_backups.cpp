#include "data/legacy_backups.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/db_config.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/database_files.hpp"
#include "data/backup_names.hpp"
#include "data/partial_backup.hpp"

namespace lumevrin::data {
namespace {

bool metadata_readable(const std::filesystem::path& path) {
  struct stat metadata {};
  return ::stat(path.c_str(), &metadata) == 0;
}

// A user may keep the database itself in the old backups folder; moving it, or its log,
// from under the open connection would lose or corrupt the data.
bool belongs_to_database_in_use(const std::filesystem::path& entry, const std::filesystem::path& db_path) {
  for (const auto& file : files::database_files(db_path)) {
    std::error_code ignored;
    if (std::filesystem::equivalent(entry, file, ignored)) return true;
  }
  return false;
}

// A -wal or -journal beside the file holds commits it lacks, or the pages that make it whole: a
// tool that had it open stopped without folding them in. Moved alone, it would lose them.
bool has_log_beside(const std::filesystem::path& entry) {
  for (const char* suffix : {"-wal", "-journal"}) {
    struct stat metadata {};
    if (::lstat((entry.native() + suffix).c_str(), &metadata) == 0) return true;
  }
  return false;
}

// Whether the file is still as it was when its copy began: the same file, of the same size and
// modification time. Something writing into it meanwhile (a tool that has it open) changes the
// time; a copy of it may hold part of the old content and part of the new, and removing it would
// lose what was written after.
bool unchanged_since(const struct stat& now, const struct stat& then) {
  return now.st_dev == then.st_dev && now.st_ino == then.st_ino && now.st_size == then.st_size &&
         now.st_mtim.tv_sec == then.st_mtim.tv_sec && now.st_mtim.tv_nsec == then.st_mtim.tv_nsec;
}

AppError changed_while_copied() { return AppError::io("the file changed while it was copied"); }

// The copy is taken whole or not at all. std::filesystem::copy_file is not used: libstdc++ 12
// finishes a copy that sendfile left short with a stream copy that stops at the first write the
// disk refuses after a short one and still reports success, so a full disk gave a cut file taken
// for a whole one. `source_status` receives the original's status as the copy began.
Status copy_whole(const std::filesystem::path& source, const std::filesystem::path& target,
                  struct stat& source_status) {
  auto original = files::open_regular_file(source, files::kMaxCopiedFileBytes);
  if (!original) return std::unexpected(original.error());
  if (::fstat(original->get(), &source_status) != 0) return std::unexpected(AppError::io_errno(errno));
  const auto size = static_cast<std::uint64_t>(source_status.st_size);
  auto partial = PartialBackup::create(target.parent_path());
  if (!partial) return std::unexpected(partial.error());
  // The limit is the size: a file that grows meanwhile is being written by someone, and a copy
  // of it would be cut.
  if (auto copied = files::copy_file_contents(*original, partial->file(), size); !copied) return copied;
  struct stat copy_status {};
  if (::fstat(partial->file().get(), &copy_status) != 0) return std::unexpected(AppError::io_errno(errno));
  if (static_cast<std::uint64_t>(copy_status.st_size) != size) {
    return std::unexpected(AppError::io("the copy holds " + std::to_string(copy_status.st_size) + " of " +
                                        std::to_string(size) + " bytes"));
  }
  struct stat after_copy {};
  if (::fstat(original->get(), &after_copy) != 0) return std::unexpected(AppError::io_errno(errno));
  if (!unchanged_since(after_copy, source_status)) return std::unexpected(changed_while_copied());
  // The list shows a backup's modification time: a moved backup keeps the one it had.
  const timespec times[2] = {source_status.st_atim, source_status.st_mtim};
  (void)::futimens(partial->file().get(), times);
  return partial->name_as(target, PartialBackup::Naming::never_replacing);
}

// A file that cannot be moved stays where it is; the original goes only once its copy is whole,
// named and recorded in the folder, and only if nothing wrote into it meanwhile (then both stay:
// the name taken in the new folder keeps it from being moved again over its newer content).
void move_file(const std::filesystem::path& source, const std::filesystem::path& target) {
  const std::error_code renamed = files::rename_without_replacing(source, target);
  if (renamed.value() != EXDEV) return;
  struct stat copied {};
  if (!copy_whole(source, target, copied)) return;
  struct stat now {};
  if (::stat(source.c_str(), &now) != 0 || !unchanged_since(now, copied)) return;
  (void)::unlink(source.c_str());
}

}  // namespace

Status migrate_legacy_backups(AppHandle& app, AppState& state) {
  auto data_dir = app.config_dir();
  if (!data_dir) return {};
  const auto legacy = *data_dir / "backups";
  if (!metadata_readable(legacy)) return {};
  auto current = backup_folder(state.db_path);
  if (!current) return std::unexpected(current.error());
  if (same_path(legacy.native(), current->native())) return {};
  if (auto made = files::create_dir_all(*current); !made) return made;

  std::error_code error;
  std::filesystem::directory_iterator listing(legacy, error);
  if (error) return std::unexpected(AppError::io(error));
  // Listed first, moved after: the folder is not changed while it is being read.
  std::vector<std::filesystem::path> entries;
  for (; listing != std::filesystem::directory_iterator(); listing.increment(error)) entries.push_back(listing->path());

  for (const auto& entry : entries) {
    if (entry.extension() != ".db" || belongs_to_database_in_use(entry, state.db_path) || has_log_beside(entry)) {
      continue;
    }
    const auto target = *current / entry.filename();
    if (metadata_readable(target)) continue;
    move_file(entry, target);
  }
  return {};
}

}  // namespace lumevrin::data
