// The commands the page can call. Each family builds its entries (name, mode, body and the
// readers of its parameters) next to its bodies; this file only puts the families together, in
// the order of the page's protocol.
#include "commands/database_location.hpp"
#include "core/dispatch/command.hpp"

namespace lumevrin {
namespace {

void append(std::vector<CommandEntry>& table, std::vector<CommandEntry> family) {
  for (auto& entry : family) table.push_back(std::move(entry));
}

std::vector<CommandEntry> build_table() {
  std::vector<CommandEntry> table;
  append(table, commands::database_location_commands());
  return table;
}

}  // namespace

const std::vector<CommandEntry>& command_table() {
  static const std::vector<CommandEntry> table = build_table();
  return table;
}

}  // namespace lumevrin
