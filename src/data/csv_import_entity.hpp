#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/app_state.hpp"
#include "data/csv_import.hpp"
#include "data/csv_import_names.hpp"
#include "models/fields.hpp"

namespace lumevrin::data {

// How the cell at a position becomes the value bound to the insert (each field's rule is in
// its record's field table).
using CellRule = models::CsvCellRule;

struct ImportedCell {
  std::size_t position;
  CellRule rule;
};

inline constexpr Comparison kFoldedName[] = {Comparison::folded};

// Companies by name. Where several carry the name, the first by name, then id, is found: the
// order of the companies' search index, which a look-up of one name walks.
inline constexpr NamedRecords kCompaniesByName{
    .read_sql = "SELECT id, LOWER(name) FROM companies ORDER BY name, id",
    .values = kFoldedName,
};

// How one name of a comma-separated list is looked up.
enum class NameMatch {
  whole_name,      // the piece itself
  first_and_last,  // the piece cut at its first space, tried in both orders
};

// A cell listing names of stored records that the inserted row is linked to; names that match
// nothing are dropped.
struct LinkedNames {
  std::size_t position;
  NameMatch match;
  NamedRecords targets;       // the records a name may find
  std::string_view link_sql;  // ?1 the inserted row, ?2 the found record
};

// One CSV import described as data: what its records hold and how they are stored.
struct ImportedEntity {
  // Bound to the insert in this order, as ?2 and on; the id is ?1 and the import time fills the
  // two parameters after the cells. Both come from the record's fields.
  std::span<const ImportedCell> cells;
  std::string_view missing_required;  // ": missing name" and alike, after "row N"
  NamedRecords stored;                // a record equal to one of these is skipped
  std::span<const std::size_t> duplicate_parameters;  // indexes into `cells`, one per value of `stored`
  std::string_view insert_sql;
  std::optional<LinkedNames> links;
};

// The shared flow of the four imports.
Result<ImportResult> import_csv(AppState& state, const std::string& csv_path, const ImportedEntity& entity);

}  // namespace lumevrin::data
