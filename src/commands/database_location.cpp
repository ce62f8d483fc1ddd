#include "commands/database_location.hpp"

#include <cerrno>
#include <cstdio>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <vector>

#include "commands/database_move.hpp"
#include "core/clock.hpp"
#include "core/db_config.hpp"
#include "core/files/database_files.hpp"
#include "core/files/database_lock.hpp"
#include "core/dispatch/path_arguments.hpp"
#include "core/files/regular_file.hpp"

namespace lumevrin::commands {
std::string get_db_path(AppState& state) { return state.db_path.string(); }

Result<std::optional<std::string>> get_custom_db_path(AppState& state) {
  return read_custom_db_path(state.config_dir);
}

namespace {

namespace fs = std::filesystem;

AppError location_refused(const std::string& reason) { return AppError::other("the database location " + reason); }

// The path as it is compared and recorded: "." and repeated separators gone, ".." applied.
Result<fs::path> normalised_location(const std::string& text) {
  const fs::path path = fs::path(text).lexically_normal();
  // A relative path would be read against whatever folder the next start runs in.
  if (!path.is_absolute()) return std::unexpected(location_refused("must be an absolute path: " + text));
  const std::string name = path.filename().string();
  std::error_code ignored;
  if (name.empty() || name == "." || name == ".." || fs::is_directory(path, ignored)) {
    return std::unexpected(location_refused("must name a file, not a folder: " + text));
  }
  return path;
}

// A folder held in memory only (tmpfs, ramfs) loses the database, and the backups beside it,
// at the next reboot.
Status refuse_memory_folder(const fs::path& target) {
  fs::path folder = target.parent_path();
  std::error_code ignored;
  while (!folder.empty() && !fs::exists(folder, ignored) && folder != folder.parent_path()) folder = folder.parent_path();
  struct statfs file_system {};
  if (::statfs(folder.c_str(), &file_system) != 0) return {};
  if (file_system.f_type == TMPFS_MAGIC || file_system.f_type == static_cast<decltype(file_system.f_type)>(RAMFS_MAGIC)) {
    return std::unexpected(location_refused("is held in memory only and would be lost at the next restart of the "
                                            "computer: " + folder.string()));
  }
  return {};
}

// An older database found at the default location when the user goes back to it is someone's
// data: it is renamed aside ("lumevrin-kept-<date>-<n>.db", with its companions), never
// overwritten. Answers the new name, so a failed move can put it back.
Result<fs::path> keep_aside(const fs::path& file) {
  auto in_use = files::DatabaseLock::take(file);
  if (!in_use) return std::unexpected(in_use.error());
  const std::string stamp = format_timestamp(now()).substr(0, 10);
  for (int attempt = 1;; ++attempt) {
    const fs::path kept = file.parent_path() / (file.stem().string() + "-kept-" + stamp + "-" + std::to_string(attempt) +
                                                file.extension().string());
    std::error_code taken;
    if (fs::exists(kept, taken) || taken) continue;
    const auto from = files::database_files(file);
    const auto to = files::database_files(kept);
    for (std::size_t index = 0; index < from.size(); ++index) {
      if (::rename(from[index].c_str(), to[index].c_str()) != 0 && errno != ENOENT) {
        return std::unexpected(AppError::io("keep " + from[index].string() + ": " + os_error_text(errno)));
      }
    }
    return kept;
  }
}

void put_back(const fs::path& kept, const fs::path& file) {
  const auto from = files::database_files(kept);
  const auto to = files::database_files(file);
  for (std::size_t index = 0; index < from.size(); ++index) {
    (void)::rename(from[index].c_str(), to[index].c_str());  // what was there stays
  }
}

}  // namespace

Status set_custom_db_path(AppState& state, const std::optional<std::string>& path) {
  const std::string typed = path.value_or("");
  // No path means the default file; going back there is a move like any other, or everything
  // written since the first move would be out of sight at the next start.
  const bool to_default = typed.empty();
  auto target = to_default ? Result<fs::path>(state.config_dir / kDefaultDbFileName) : normalised_location(typed);
  if (!target) return std::unexpected(target.error());
  const std::string recorded = to_default ? "" : target->string();
  auto record = [&] { return write_db_config(state.config_dir, recorded); };
  if (same_path(target->string(), state.db_path.string())) return record();
  std::error_code ignored;
  // Another name of the same file (a hard or symbolic link): the next start would open it
  // under a name whose -wal file does not exist, and lose every change not yet checkpointed.
  if (fs::equivalent(*target, state.db_path, ignored)) {
    return std::unexpected(AppError::other("copy database file: the target is the database in use under another name"));
  }
  if (auto kept_in_memory = refuse_memory_folder(*target); !kept_in_memory) return kept_in_memory;
  if (!to_default || !fs::exists(*target, ignored)) return move_database(state, *target, record);
  auto kept = keep_aside(*target);
  if (!kept) return std::unexpected(kept.error());
  auto moved = move_database(state, *target, record);
  if (!moved) put_back(*kept, *target);
  return moved;
}

std::vector<CommandEntry> database_location_commands() {
  const StateArg state{"state"};
  return {
      sync_command(
          "get_db_path", [](AppState& s) -> Result<std::string> { return get_db_path(s); }, state),
      sync_command("get_custom_db_path", get_custom_db_path, state),
      sync_command("set_custom_db_path", set_custom_db_path, state, OptionalPathArg{"path"}),
  };
}

}  // namespace lumevrin::commands
