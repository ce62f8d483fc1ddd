/*
 * Builds the command entries for persons, companies, actions and projects by handing each kind's
 * five names, description and input reader to the shared template, so the four differ only in this
 * data.
 */
#include "commands/record_commands.hpp"

#include "commands/record_bodies.hpp"
#include "store/actions.hpp"
#include "store/companies.hpp"
#include "store/persons.hpp"
#include "store/projects.hpp"

namespace lumevrin::commands {

using store::action_kind;
using store::company_kind;
using store::person_kind;
using store::project_kind;

std::vector<CommandEntry> person_commands() {
  // The names are matched to the bodies by position: list, get, create, update, delete. A swapped
  // pair still compiles but runs the wrong body.
  return record_commands({"list_persons", "get_person", "create_person", "update_person", "delete_person"},
                         person_kind(), models::read_person_input);
}

std::vector<CommandEntry> company_commands() {
  return record_commands({"list_companies", "get_company", "create_company", "update_company", "delete_company"},
                         company_kind(), models::read_company_input);
}

std::vector<CommandEntry> action_commands() {
  return record_commands({"list_actions", "get_action", "create_action", "update_action", "delete_action"},
                         action_kind(), models::read_action_input);
}

std::vector<CommandEntry> project_commands() {
  return record_commands({"list_projects", "get_project", "create_project", "update_project", "delete_project"},
                         project_kind(), models::read_project_input);
}

}  // namespace lumevrin::commands
