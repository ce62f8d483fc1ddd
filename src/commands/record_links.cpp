/*
 * Reads and replaces the links between an owner record and the ids tied to it, with SQL from a
 * LinkTable or the caller. LinkReader keeps one prepared statement and answers owner by owner,
 * while the pair readers run one query and group its rows by owner. Replacing deletes the owner's
 * links, then inserts the new list; no transaction is opened here, so a caller that needs both or
 * neither must hold one.
 */
#include "commands/record_links.hpp"

namespace lumevrin::commands {

Result<LinkReader> LinkReader::prepare(sqlite::Connection& connection, const LinkTable& links) {
  auto statement = connection.prepare(links.select_for_owner);
  if (!statement) return std::unexpected(statement.error());
  return LinkReader(std::move(*statement));
}

Result<std::vector<std::string>> LinkReader::ids_of(const std::string& owner_id) {
  // SQLite refuses to bind a statement that has been stepped and not reset, so this lets one
  // reader serve owner after owner.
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

namespace {

Result<LinksByOwner> read_pairs(sqlite::Statement& statement) {
  LinksByOwner by_owner;
  std::vector<std::string>* current = nullptr;
  std::string current_owner;
  while (true) {
    auto row = statement.step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return by_owner;
    auto owner = statement.text(0);
    auto linked = statement.text(1);
    if (!owner || !linked) continue;
    // Pairs ordered by owner come in runs: one map lookup per owner, not per pair.
    if (!current || *owner != current_owner) {
      // The pointer is renewed at every insertion into the map, so no insertion leaves it
      // dangling. Rows (a, x), (a, y), (b, z) take two lookups.
      current = &by_owner[*owner];
      current_owner = std::move(*owner);
    }
    current->push_back(std::move(*linked));
  }
}

}  // namespace

Result<LinksByOwner> read_all_links(sqlite::Connection& connection, const LinkTable& links) {
  auto statement = connection.prepare(links.select_all_pairs);
  if (!statement) return std::unexpected(statement.error());
  return read_pairs(*statement);
}

Result<LinksByOwner> read_link_pairs(sqlite::Connection& connection, std::string_view pairs_sql,
                                     std::string_view parameter) {
  auto statement = connection.prepare(pairs_sql);
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = statement->bind(1, parameter); !bound) return std::unexpected(bound.error());
  return read_pairs(*statement);
}

Status replace_links(sqlite::Connection& connection, const LinkTable& links, const std::string& owner_id,
                     const std::vector<std::string>& linked_ids) {
  if (auto deleted = connection.execute(links.delete_for_owner, owner_id); !deleted) {
    return std::unexpected(deleted.error());
  }
  auto insert = connection.prepare(links.insert_pair);
  if (!insert) return std::unexpected(insert.error());
  // The pair's parameters are numbered 1 and 2: with the owner at 2, the linked id goes to 1.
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

}  // namespace lumevrin::commands
