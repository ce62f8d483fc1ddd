#pragma once

#include <filesystem>
#include <utility>

#include "core/app_error.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/temporary_database_file.hpp"

namespace lumevrin::data {

// A file on its way into the backups folder: written under `.lumevrin-backup.<random>.partial`,
// a name the backup name test refuses, so until it is whole and named it is neither listed,
// nor counted by retention, nor restored. It is held as in use while this object lives and
// removed when dropped unless named; one that a crash or a kill left is removed at the next
// start (remove_partial_backups). The backup's snapshot and the move of an older installation's
// backups are written this one way.
class PartialBackup {
 public:
  // An empty file under a new temporary name in `folder`, open for writing at its start.
  static Result<PartialBackup> create(const std::filesystem::path& folder);

  const std::filesystem::path& path() const { return file_.path(); }
  const files::FileDescriptor& file() const { return file_.file(); }

  enum class Naming { replacing, never_replacing };
  // Syncs the content to disk, then gives the file the name `target` in the same folder: over a
  // file of that name (`replacing`), or, with `never_replacing`, only if the name is free; then
  // syncs the folder, so the name, and the older file it replaced, survive a power cut as they
  // are. Once named, the file is no longer removed, even when the folder's sync fails. Errors
  // are Io.
  Status name_as(const std::filesystem::path& target, Naming naming);

 private:
  explicit PartialBackup(files::TemporaryDatabaseFile file) : file_(std::move(file)) {}

  files::TemporaryDatabaseFile file_;
};

// Removes from `folder` the partial backups no program holds: what a backup or a move that was
// cut short left.
void remove_partial_backups(const std::filesystem::path& folder);

}  // namespace lumevrin::data
