#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "models/json_writer.hpp"

namespace lumevrin::data {

// The answer of the four CSV imports.
struct ImportResult {
  std::uint64_t imported = 0;
  std::uint64_t skipped = 0;        // records equal to a stored one
  std::vector<std::string> errors;  // "row N: …", one per record that could not be used
};

void write_json(models::JsonWriter& writer, const ImportResult& result);
std::string to_json(const ImportResult& result);

// Each reads the file at `csv_path` (a header row, then one record per row, cells by position),
// skips records equal to stored ones, reports unusable records in `errors` and inserts the rest.
// Every insert commits on its own: an insert that fails ends the import with its database
// error, and the rows inserted before it stay.
Result<ImportResult> import_companies_csv(AppState& state, const std::string& csv_path);
Result<ImportResult> import_persons_csv(AppState& state, const std::string& csv_path);
Result<ImportResult> import_actions_csv(AppState& state, const std::string& csv_path);
Result<ImportResult> import_projects_csv(AppState& state, const std::string& csv_path);

}  // namespace lumevrin::data
