#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "core/dispatch/command.hpp"
#include "core/platform/app_handle.hpp"
#include "models/json_writer.hpp"

namespace lumevrin::data {

// One backup as the settings page lists it.
struct BackupInfo {
  std::string name;
  std::string path;
  std::uint64_t size_bytes = 0;
  std::string modified;  // local "%Y-%m-%dT%H:%M:%S"
};

void write_json(models::JsonWriter& writer, const BackupInfo& backup);
std::string to_json(const std::vector<BackupInfo>& backups);

// Writes a consistent copy of the open database into the backup folder under the current
// local time's name, then trims the folder to `backup_keep`. Answers the new file's path.
Result<std::filesystem::path> run_backup(AppState& state);

// Removes what an interrupted backup left in the backups folder of the database at `db_path`
// (its copy under the temporary name and the copy's journal); called at start, once the
// database's lock is held.
void remove_backup_leftovers(const std::filesystem::path& db_path);

// The backups beside the database, newest modification first; [] when there is no folder.
Result<std::vector<BackupInfo>> list_backups(AppState& state);

}  // namespace lumevrin::data
