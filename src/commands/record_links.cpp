#include "commands/record_links.hpp"

namespace lumevrin::commands {

Result<LinkReader> LinkReader::prepare(sqlite::Connection& connection, const LinkTable& links) {
  auto statement = connection.prepare(links.select_for_owner);
  if (!statement) return std::unexpected(statement.error());
  return LinkReader(std::move(*statement));
}

Result<std::vector<std::string>> LinkReader::ids_of(const std::string& owner_id) {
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

Result<LinksByOwner> read_all_links(sqlite::Connection& connection, const LinkTable& links) {
  auto statement = connection.prepare(links.select_all_pairs);
  if (!statement) return std::unexpected(statement.error());
  LinksByOwner by_owner;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return by_owner;
    auto owner = statement->text(0);
    auto linked = statement->text(1);
    if (owner && linked) by_owner[std::move(*owner)].push_back(std::move(*linked));
  }
}

Status replace_links(sqlite::Connection& connection, const LinkTable& links, const std::string& owner_id,
                     const std::vector<std::string>& linked_ids) {
  if (auto deleted = connection.execute(links.delete_for_owner, owner_id); !deleted) {
    return std::unexpected(deleted.error());
  }
  auto insert = connection.prepare(links.insert_pair);
  if (!insert) return std::unexpected(insert.error());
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
