#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/sqlite/connection.hpp"

namespace lumevrin::data {

// How one compared value is compared: as SQLite's LOWER folds it (ASCII letters only, every
// other byte as it is), or byte for byte.
enum class Comparison { folded, exact };

// The records of one table as an import compares its records with them.
struct NamedRecords {
  // Answers each record's id, then its compared values (LOWER(column) for a folded one), in the
  // order that decides which record a name finds when several records carry it.
  std::string_view read_sql;
  std::span<const Comparison> values;
};

// A table's records by their compared values, read in one statement when an import begins and
// kept up to date as the import inserts: each record's test and look-ups then cost the same
// whatever the table holds, and a record still sees the ones inserted before it.
class StoredNames {
 public:
  // A table that cannot be read counts as holding no record, as a test that cannot run counts
  // as finding none.
  static StoredNames read(sqlite::Connection& db, const NamedRecords& records);

  bool contains(std::span<const std::string_view> values) const;
  // The id of the first record whose values equal these; none when there is no such record or
  // its id is not text.
  std::optional<std::string> find(std::span<const std::string_view> values) const;
  // A record inserted after the read; a record read or added before with the same values stays
  // the one found.
  void add(std::span<const std::string_view> values, std::string id);

 private:
  explicit StoredNames(std::span<const Comparison> comparisons) : comparisons_(comparisons) {}
  std::string key(std::span<const std::string_view> values) const;

  std::span<const Comparison> comparisons_;
  std::unordered_map<std::string, std::optional<std::string>> ids_;
};

}  // namespace lumevrin::data
