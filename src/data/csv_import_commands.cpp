/*
 * Builds the entries that tie five command names to their import functions, each described by a
 * state argument and one path argument.
 */
#include "data/csv_import_commands.hpp"

#include "core/dispatch/path_arguments.hpp"
#include "data/csv_import.hpp"
#include "data/linkedin_import.hpp"

namespace lumevrin::data {

std::vector<CommandEntry> csv_import_commands() {
  const StateArg state{"state"};
  const PathArg csv_path{"csvPath"};
  // The first four share the argument "csvPath"; the last takes its file under "path", so callers
  // must use different keys.
  return {
      sync_command("import_companies_csv", import_companies_csv, state, csv_path),
      sync_command("import_persons_csv", import_persons_csv, state, csv_path),
      sync_command("import_actions_csv", import_actions_csv, state, csv_path),
      sync_command("import_projects_csv", import_projects_csv, state, csv_path),
      sync_command("import_linkedin_csv", import_linkedin_csv, state, PathArg{"path"}),
  };
}

}  // namespace lumevrin::data
