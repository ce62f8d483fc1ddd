#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "core/dispatch/command.hpp"
#include "models/json_writer.hpp"

namespace lumevrin::commands {

// One hit of the global search, reduced to what the search box shows and navigates by.
struct SearchResult {
  std::string id;
  std::string entity_type;  // "person", "company", "action" or "project"
  std::string title;
  std::optional<std::string> subtitle;

  bool operator==(const SearchResult&) const = default;
};

void write_json(models::JsonWriter& writer, const SearchResult& result);
// The replies are written by the records' own writer, found here by the dispatch.
using models::to_json;

// Up to ten persons, then ten companies, ten actions and ten projects whose searched texts
// contain `query` (% and _ act as wildcards), each kind in its order and then by id; query
// and texts are both lower-cased by full Unicode rules. A blank query answers nothing without
// touching the database.
Result<std::vector<SearchResult>> global_search(AppState& state, const std::string& query);

// global_search
std::vector<CommandEntry> search_commands();

}  // namespace lumevrin::commands
