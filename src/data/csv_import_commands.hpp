#pragma once

#include <vector>

#include "core/dispatch/command.hpp"

namespace lumevrin::data {

// import_companies_csv, import_persons_csv, import_actions_csv, import_projects_csv and
// import_linkedin_csv
std::vector<CommandEntry> csv_import_commands();

}  // namespace lumevrin::data
