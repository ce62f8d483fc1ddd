/*
 * Builds the entries that make the backup functions callable as commands, each binding a name to a
 * handler and to argument descriptors listed in the order of the handler's parameters.
 */
#include "data/backup_commands.hpp"

#include "core/dispatch/path_arguments.hpp"
#include "data/backup_names.hpp"
#include "data/backups.hpp"
#include "data/restore.hpp"

namespace lumevrin::data {
namespace {

Result<std::string> run_backup_now(AppState& state) {
  auto written = run_backup(state);
  if (!written) return std::unexpected(written.error());
  // Bytes that are not UTF-8 are replaced here, so for such a path the text no longer names the
  // file exactly.
  return path_text(*written);
}

}  // namespace

std::vector<CommandEntry> backup_commands() {
  return {
      sync_command(
          "run_backup_now", [](AppHandle&, AppState& state) { return run_backup_now(state); }, AppArg{},
          StateArg{"state"}),
      sync_command(
          "list_backups", [](AppHandle&, AppState& state) { return list_backups(state); }, AppArg{},
          StateArg{"state"}),
      sync_command("restore_from_backup", restore_from_backup, StateArg{"state"}, PathArg{"path"}),
  };
}

}  // namespace lumevrin::data
