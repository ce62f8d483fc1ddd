/*
 * Reads link pairs either owner by owner on one prepared statement or many owners in one pass, and
 * rewrites one owner's pairs. For the single pass, read_link_groups copies the pairs' texts into
 * one buffer, brings them into owner order, sizes the hash table from the number of owners and
 * lets add_group fill it. The look-ups then share find and leave the finished table unchanged.
 */
#include "store/record_links.hpp"

#include <algorithm>

#include "models/json_text.hpp"

namespace lumevrin::store {

Result<LinkReader> LinkReader::prepare(sqlite::Connection& connection, const LinkTable& links) {
  auto statement = connection.prepare(links.select_for_owner);
  if (!statement) return std::unexpected(statement.error());
  return LinkReader(std::move(*statement));
}

Result<std::vector<std::string>> LinkReader::ids_of(const std::string& owner_id) {
  // SQLite refuses to bind on a statement that has been stepped and not reset, so this comes
  // before the bind for each further owner.
  statement_.reset();
  if (auto bound = statement_.bind(1, owner_id); !bound) return std::unexpected(bound.error());
  std::vector<std::string> ids;
  while (true) {
    auto row = statement_.step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return ids;
    if (auto id = statement_.text(0)) ids.push_back(std::move(*id));
  }
}

// Probing ends at the first unused slot. The table is at most half full, so such a slot exists,
// and no group is ever removed, so a gap cannot hide a later one.
const LinkGroups::Group* LinkGroups::find(std::string_view owner, std::size_t hash) const {
  if (table_.empty()) return nullptr;
  const std::size_t mask = table_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Group& group = table_[slot];
    if (group.owner_at == kUnused) return nullptr;
    // The hash is compared first because it is cheap; the text still decides, since two owners can
    // share a hash.
    if (group.hash == hash && std::string_view(written_).substr(group.owner_at, group.owner_size) == owner) {
      return &group;
    }
  }
}

void LinkGroups::add_group(std::string_view owner, std::uint32_t linked_begin, std::uint32_t linked_end) {
  // Groups hold offsets, not views, because written_ may move as it grows. For a first owner p1
  // with the ids a and b, written_ becomes p1["a","b"], giving owner_at 0, owner_size 2 and
  // json_size 9; the next owner starts at 11.
  Group group{.hash = hash_of(owner),
              .owner_at = written_.size(),
              .owner_size = static_cast<std::uint32_t>(owner.size()),
              .linked_begin = linked_begin,
              .linked_end = linked_end};
  written_.append(owner);
  const std::size_t json_at = written_.size();
  written_.push_back('[');
  for (std::uint32_t index = linked_begin; index < linked_end; ++index) {
    if (index != linked_begin) written_.push_back(',');
    append_json_string(written_, linked_[index]);
  }
  written_.push_back(']');
  group.json_size = static_cast<std::uint32_t>(written_.size() - json_at);
  // The table must have its final size by now. No check for an existing owner is made, so each
  // owner may be added only once.
  const std::size_t mask = table_.size() - 1;
  std::size_t slot = group.hash & mask;
  while (table_[slot].owner_at != kUnused) slot = (slot + 1) & mask;
  table_[slot] = group;
}

void LinkGroups::prefetch(std::size_t hash) const {
  // An empty table has no slot to fetch, and its size minus one would wrap round.
  if (!table_.empty()) __builtin_prefetch(&table_[hash & (table_.size() - 1)]);
}

std::span<const std::string_view> LinkGroups::of(std::string_view owner) const {
  const Group* group = find(owner, hash_of(owner));
  if (!group) return {};
  return std::span<const std::string_view>(linked_).subspan(group->linked_begin, group->linked_end - group->linked_begin);
}

std::vector<std::string> LinkGroups::copy_of(std::string_view owner) const {
  const auto linked = of(owner);
  return std::vector<std::string>(linked.begin(), linked.end());
}

std::string_view LinkGroups::json_of(std::string_view owner, std::size_t hash) const {
  const Group* group = find(owner, hash);
  if (!group) return "[]";
  return std::string_view(written_).substr(group->owner_at + group->owner_size, group->json_size);
}

Result<LinkGroups> read_link_groups(sqlite::Statement& statement) {
  struct Pair {
    std::size_t owner_at, owner_size, linked_at, linked_size;
  };
  LinkGroups groups;
  std::vector<Pair> pairs;
  while (true) {
    auto row = statement.step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    auto owner = statement.text_view(0);
    auto linked = statement.text_view(1);
    if (!owner || !linked) continue;
    std::string& text = *groups.text_;
    // Offsets again, as the buffer still grows. With 10 bytes stored, owner p1 and linked c7 give
    // 10, 2, 12, 2. They are taken before the append below changes the size.
    pairs.push_back({text.size(), owner->size(), text.size() + owner->size(), linked->size()});
    text.append(*owner).append(*linked);
  }
  // Views into the buffer are taken only from here on, when nothing is appended to it any more.
  const std::string_view text = *groups.text_;
  const auto owner_of = [text](const Pair& pair) { return text.substr(pair.owner_at, pair.owner_size); };
  // Statements that order by owner give each owner's pairs in one run; others are grouped here,
  // each owner's ids kept in the statement's order.
  const bool grouped = std::is_sorted(pairs.begin(), pairs.end(),
                                      [&](const Pair& a, const Pair& b) { return owner_of(a) < owner_of(b); });
  if (!grouped) {
    std::stable_sort(pairs.begin(), pairs.end(), [&](const Pair& a, const Pair& b) { return owner_of(a) < owner_of(b); });
  }
  groups.linked_.reserve(pairs.size());
  for (const Pair& pair : pairs) groups.linked_.push_back(text.substr(pair.linked_at, pair.linked_size));
  std::size_t owners = 0;
  for (std::size_t index = 0; index < pairs.size(); ++index) {
    // Equal owners are adjacent by now, so each change of owner counts as one more.
    owners += index == 0 || owner_of(pairs[index]) != owner_of(pairs[index - 1]);
  }
  // The size stays a power of two because the slot mask needs it. Four owners fit in 8 slots, five
  // need 16. Without owners the table stays empty, which find and prefetch test for.
  std::size_t capacity = 8;
  while (capacity < 2 * owners) capacity *= 2;
  groups.table_.resize(owners ? capacity : 0);
  // An owner with n ids adds 2n quotes, n - 1 commas and 2 brackets, which is 3n + 1 and at most
  // 4n. Only escaped characters can exceed this, and then the string just grows.
  groups.written_.reserve(text.size() + 4 * pairs.size());
  for (std::size_t begin = 0; begin < pairs.size();) {
    std::size_t end = begin + 1;
    while (end < pairs.size() && owner_of(pairs[end]) == owner_of(pairs[begin])) ++end;
    groups.add_group(owner_of(pairs[begin]), static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end));
    begin = end;
  }
  return groups;
}

Result<LinkGroups> read_all_links(sqlite::Connection& connection, const LinkTable& links) {
  auto statement = connection.prepare(links.select_all_pairs);
  if (!statement) return std::unexpected(statement.error());
  // The groups hold their own copy of the texts, so the statement may end here.
  return read_link_groups(*statement);
}

Result<LinkGroups> read_link_pairs(sqlite::Connection& connection, std::string_view pairs_sql,
                                   std::string_view parameter) {
  auto statement = connection.prepare(pairs_sql);
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = statement->bind(1, parameter); !bound) return std::unexpected(bound.error());
  return read_link_groups(*statement);
}

Status replace_links(sqlite::Connection& connection, const LinkTable& links, const std::string& owner_id,
                     const std::vector<std::string>& linked_ids) {
  // Deleting comes first, so ids missing from the new list disappear and an empty list leaves the
  // owner without links.
  if (auto deleted = connection.execute(links.delete_for_owner, owner_id); !deleted) {
    return std::unexpected(deleted.error());
  }
  auto insert = connection.prepare(links.insert_pair);
  if (!insert) return std::unexpected(insert.error());
  // The linked id takes the other parameter: 2 for a project as owner, 1 for a company.
  const int linked_parameter = links.owner_parameter == 1 ? 2 : 1;
  for (const auto& linked_id : linked_ids) {
    if (links.skips_owner_id && linked_id == owner_id) continue;
    insert->reset();
    if (auto bound = insert->bind(links.owner_parameter, owner_id); !bound) return bound;
    if (auto bound = insert->bind(linked_parameter, linked_id); !bound) return bound;
    if (auto inserted = insert->run(); !inserted) return inserted;
  }
  return {};
}

}  // namespace lumevrin::store
