#include "data/csv_import_names.hpp"

#include <utility>
#include <vector>

namespace lumevrin::data {
namespace {

// What SQLite's LOWER does to text: A to Z become a to z, every other byte stays.
void append_folded(std::string& out, std::string_view text) {
  for (const char byte : text) out += byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

}  // namespace

StoredNames StoredNames::read(sqlite::Connection& db, const NamedRecords& records) {
  StoredNames names(records.values);
  auto statement = db.prepare(records.read_sql);
  if (!statement) return names;
  std::vector<std::string_view> values(records.values.size());
  for (;;) {
    auto row = statement->step();
    if (!row) {
      names.ids_.clear();
      return names;
    }
    if (!*row) return names;
    bool comparable = true;
    for (std::size_t index = 0; index < values.size() && comparable; ++index) {
      const int column = static_cast<int>(index + 1);
      // NULL equals nothing, and no blob equals the text an import compares with it.
      comparable = statement->storage_class(column) == sqlite::StorageClass::text;
      if (comparable) values[index] = statement->bytes_of_text(column);
    }
    if (!comparable) continue;
    auto id = statement->text(0);
    names.ids_.try_emplace(names.key(values), id ? std::optional<std::string>(std::move(*id)) : std::nullopt);
  }
}

bool StoredNames::contains(std::span<const std::string_view> values) const { return ids_.contains(key(values)); }

std::optional<std::string> StoredNames::find(std::span<const std::string_view> values) const {
  const auto found = ids_.find(key(values));
  if (found == ids_.end()) return std::nullopt;
  return found->second;
}

void StoredNames::add(std::span<const std::string_view> values, std::string id) {
  ids_.try_emplace(key(values), std::move(id));
}

// Each value behind its length, so that no two lists of values give the same key.
std::string StoredNames::key(std::span<const std::string_view> values) const {
  std::string key;
  for (std::size_t index = 0; index < values.size(); ++index) {
    key += std::to_string(values[index].size());
    key += ':';
    if (comparisons_[index] == Comparison::folded) {
      append_folded(key, values[index]);
    } else {
      key += values[index];
    }
  }
  return key;
}

}  // namespace lumevrin::data
