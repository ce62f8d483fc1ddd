#pragma once

#include <vector>

#include "core/dispatch/command.hpp"

namespace lumevrin::commands {

// list_persons, get_person, create_person, update_person, delete_person
std::vector<CommandEntry> person_commands();
// list_companies, get_company, create_company, update_company, delete_company
std::vector<CommandEntry> company_commands();
// list_actions, get_action, create_action, update_action, delete_action
std::vector<CommandEntry> action_commands();
// list_projects, get_project, create_project, update_project, delete_project
std::vector<CommandEntry> project_commands();

}  // namespace lumevrin::commands
