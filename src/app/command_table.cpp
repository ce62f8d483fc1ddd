// The commands the page can call. Each family builds its entries (name, mode, body and the
// readers of its parameters) next to its bodies; this file only puts the families together, in
// the order of the page's protocol.
#include "app/command_table.hpp"

#include "commands/activity.hpp"
#include "commands/attachments.hpp"
#include "commands/dashboard.hpp"
#include "commands/database_location.hpp"
#include "commands/notes.hpp"
#include "commands/record_commands.hpp"
#include "commands/search.hpp"
#include "commands/tags.hpp"
#include "data/backup_commands.hpp"
#include "data/csv_import_commands.hpp"
#include "data/exchange_commands.hpp"
#include "data/settings_commands.hpp"
#include "services/updater/update_commands.hpp"

namespace lumevrin {
namespace {

void append(std::vector<CommandEntry>& table, std::vector<CommandEntry> family) {
  for (auto& entry : family) table.push_back(std::move(entry));
}

std::vector<CommandEntry> build_table() {
  std::vector<CommandEntry> table;
  append(table, updater::update_commands());
  append(table, commands::person_commands());
  append(table, commands::company_commands());
  append(table, commands::action_commands());
  append(table, commands::project_commands());
  append(table, commands::dashboard_commands());
  append(table, commands::activity_commands());
  append(table, commands::search_commands());
  append(table, data::exchange_commands());
  append(table, data::csv_import_commands());
  append(table, data::settings_commands());
  append(table, commands::database_location_commands());
  append(table, data::backup_commands());
  append(table, commands::tag_commands());
  append(table, commands::note_commands());
  append(table, commands::attachment_commands());
  return table;
}

}  // namespace

const CommandTable& command_table() {
  static const CommandTable table(build_table());
  return table;
}

}  // namespace lumevrin
