#include "commands/database_location.hpp"

#include <vector>

#include "commands/database_move.hpp"
#include "core/db_config.hpp"
#include "core/dispatch/path_arguments.hpp"
#include "core/file_io.hpp"

namespace lumevrin::commands {
std::string get_db_path(AppState& state) { return state.db_path.string(); }

Result<std::optional<std::string>> get_custom_db_path(AppState& state) {
  return read_custom_db_path(state.config_dir);
}

Status set_custom_db_path(AppState& state, const std::optional<std::string>& path) {
  const std::string recorded = path.value_or("");
  auto record = [&] { return write_db_config(state.config_dir, recorded); };
  // No path means the default file. Where one is still there (the database left it at the first
  // move), the user asks for that file back: it is opened at the next start as it is, and the
  // current file stays where it is. Where none is left, going back is a move like any other, or
  // everything written since would be missing at the next start.
  const std::filesystem::path target = recorded.empty() ? state.config_dir / kDefaultDbFileName
                                                        : std::filesystem::path(recorded);
  // A relative path would be read against whatever folder the next start runs in.
  if (!target.is_absolute()) {
    return std::unexpected(AppError::other("the database location must be an absolute path: " + recorded));
  }
  if (same_path(target.string(), state.db_path.string())) return record();
  std::error_code ignored;
  // Another name of the same file (a hard or symbolic link): the next start would open it
  // under a name whose -wal file does not exist, and lose every change not yet checkpointed.
  if (std::filesystem::equivalent(target, state.db_path, ignored)) {
    return std::unexpected(AppError::other("copy database file: the target is the database in use under another name"));
  }
  if (recorded.empty() && std::filesystem::exists(target, ignored)) return record();
  return move_database(state, target, record);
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
