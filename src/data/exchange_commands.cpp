/*
 * Builds the table that makes the CSV export, JSON export and JSON import callable by command
 * name. Each entry joins a name to its handler and to descriptors of the arguments.
 */
#include "data/exchange_commands.hpp"

#include "core/dispatch/path_arguments.hpp"
#include "data/csv_export.hpp"
#include "data/json_export.hpp"
#include "data/json_import.hpp"

namespace lumevrin::data {

std::vector<CommandEntry> exchange_commands() {
  const StateArg state{"state"};
  // Letter case counts, and the order is the one an unknown entity's message lists.
  const VariantArg<CsvEntity, 4> entity{"entity",
                                        {{{"persons", CsvEntity::Persons},
                                          {"companies", CsvEntity::Companies},
                                          {"actions", CsvEntity::Actions},
                                          {"projects", CsvEntity::Projects}}}};
  // The descriptors stand in the order of the handler's parameters: `import_json` takes the state,
  // the path, then `replace`.
  return {
      sync_command("export_csv", export_csv, state, entity, PathArg{"path"}),
      sync_command("export_json", export_json, state, PathArg{"path"}),
      sync_command("import_json", import_json, state, PathArg{"path"}, BoolArg{"replace"}),
  };
}

}  // namespace lumevrin::data
