// The commands the page can call: name, mode, body and the readers of its parameters, in the
// order the page's protocol lists them. Each family's bodies live in src/commands/ and
// src/data/; this file only wires them.
#include "commands/database_location.hpp"
#include "core/dispatch/command.hpp"

namespace lumevrin {
namespace {

const StateArg kState{"state"};

std::vector<CommandEntry> build_table() {
  std::vector<CommandEntry> table;
  table.push_back(sync_command(
      "get_db_path", [](AppState& state) -> Result<std::string> { return commands::get_db_path(state); }, kState));
  table.push_back(sync_command("get_custom_db_path", commands::get_custom_db_path, kState));
  table.push_back(sync_command("set_custom_db_path", commands::set_custom_db_path, kState, OptionalTextArg{"path"}));
  return table;
}

}  // namespace

const std::vector<CommandEntry>& command_table() {
  static const std::vector<CommandEntry> table = build_table();
  return table;
}

}  // namespace lumevrin
