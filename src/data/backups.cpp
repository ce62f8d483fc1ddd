#include "data/backups.hpp"

#include <algorithm>
#include <sys/stat.h>

#include "core/files/regular_file.hpp"
#include "core/sqlite/statement_helpers.hpp"
#include "core/dispatch/path_arguments.hpp"
#include "core/files/database_files.hpp"
#include "data/backup_files.hpp"
#include "data/backup_names.hpp"
#include "data/backup_retention.hpp"
#include "data/partial_backup.hpp"
#include "data/settings.hpp"

namespace lumevrin::data {
namespace {

// VACUUM INTO reads one snapshot through the program's own connection, so every commit is in
// the copy whatever the write-ahead log holds and whoever else reads; the file it writes is a
// plain rollback-journal database that opens without -wal or -shm files beside it.
Status write_snapshot(AppState& state, const std::filesystem::path& partial) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  auto written = (*db)->execute("VACUUM INTO ?1", partial.string());
  if (!written) return std::unexpected(written.error());
  return {};
}

Status write_backup_file(AppState& state, const std::filesystem::path& target) {
  // Only a folder linked back to the database's own could bring them together; the database
  // would be replaced by its own copy.
  if (files::names_database_file(state.db_path, target)) {
    return std::unexpected(AppError::other("backup failed: the backup would replace the database in use"));
  }
  // VACUUM INTO writes into an empty file; this one is new, so no other backup writes it, and
  // each backup has a file of its own.
  auto partial = PartialBackup::create(target.parent_path());
  if (!partial) return std::unexpected(partial.error());
  if (auto written = write_snapshot(state, partial->path()); !written) return written;
  // Two backups within one second share a name: the later one is the newer copy.
  return partial->name_as(target, PartialBackup::Naming::replacing);
}

// Any failure to read the setting keeps the default: retention must not stop a backup.
std::uint64_t backup_keep(AppState& state) {
  auto db = lock_db(state);
  if (!db) return kDefaultBackupKeep;
  auto stored = read_setting(**db, "backup_keep");
  if (!stored || !*stored) return kDefaultBackupKeep;
  return parse_backup_keep(**stored).value_or(kDefaultBackupKeep);
}

}  // namespace

void write_json(models::JsonWriter& writer, const BackupInfo& backup) {
  writer.begin_object();
  writer.key("name").string(backup.name);
  writer.key("path").string(backup.path);
  writer.key("sizeBytes").unsigned_integer(backup.size_bytes);
  writer.key("modified").string(backup.modified);
  writer.end_object();
}

std::string to_json(const std::vector<BackupInfo>& backups) { return models::to_json(backups); }

Result<std::filesystem::path> run_backup(AppState& state) {
  auto folder = backup_folder(state.db_path);
  if (!folder) return std::unexpected(folder.error());
  if (auto made = files::create_dir_all(*folder); !made) return std::unexpected(made.error());
  const auto target = *folder / backup_file_name(now());
  if (auto written = write_backup_file(state, target); !written) return std::unexpected(written.error());
  if (auto trimmed = trim_backups(*folder, backup_keep(state), target, state.db_path); !trimmed) {
    return std::unexpected(trimmed.error());
  }
  return target;
}

void remove_backup_leftovers(const std::filesystem::path& db_path) {
  auto folder = backup_folder(db_path);
  if (folder) remove_partial_backups(*folder);
}

Result<std::vector<BackupInfo>> list_backups(AppState& state) {
  auto folder = backup_folder(state.db_path);
  if (!folder) return std::unexpected(folder.error());
  struct stat metadata {};
  if (::stat(folder->c_str(), &metadata) != 0) return std::vector<BackupInfo>();
  auto files = backup_files_in(*folder);
  if (!files) return std::unexpected(files.error());
  std::vector<BackupInfo> backups;
  for (const auto& file : *files) {
    backups.push_back({path_text(file.path.filename()), path_text(file.path), file.size_bytes,
                       local_time_text(file.modified, "%Y-%m-%dT%H:%M:%S")});
  }
  std::stable_sort(backups.begin(), backups.end(),
                   [](const BackupInfo& a, const BackupInfo& b) { return a.modified > b.modified; });
  return backups;
}

}  // namespace lumevrin::data
