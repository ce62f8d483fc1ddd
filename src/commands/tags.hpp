/*
 * Declares the tag operations callable directly from C++ and the list that exposes them, with the
 * per-person and per-company ones, as named commands.
 */
#pragma once

#include <string>
#include <vector>

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "core/dispatch/command.hpp"
#include "models/tag.hpp"

namespace lumevrin::commands {

Result<std::vector<models::Tag>> list_tags(AppState& state);
// Fails without returning a tag if the database is unavailable or the insert fails.
Result<models::Tag> create_tag(AppState& state, const models::TagInput& input);
Result<models::Tag> update_tag(AppState& state, const std::string& id, const models::TagInput& input);
Status delete_tag(AppState& state, const std::string& id);

// list_tags, create_tag, update_tag, delete_tag, get_person_tags, set_person_tags,
// get_company_tags, set_company_tags, get_all_person_tag_ids, get_all_company_tag_ids
std::vector<CommandEntry> tag_commands();

}  // namespace lumevrin::commands
