#include "store/tags.hpp"

#include <unordered_map>

#include "core/sqlite/statement_helpers.hpp"
#include "core/sqlite/transaction.hpp"
#include "store/row_reader.hpp"

namespace lumevrin::store {
namespace {

using models::Tag;

const TaggedKind kPersonTags{
    "SELECT t.id, t.name, t.color, t.created_at\n"
    "         FROM tags t\n"
    "         JOIN person_tags pt ON pt.tag_id = t.id\n"
    "         WHERE pt.person_id = ?1\n"
    "         ORDER BY t.name ASC",
    {.select_for_owner = "SELECT tag_id FROM person_tags WHERE person_id = ?1",
     .select_all_pairs = "SELECT person_id, tag_id FROM person_tags ORDER BY person_id",
     .delete_for_owner = "DELETE FROM person_tags WHERE person_id = ?1",
     .insert_pair = "INSERT OR IGNORE INTO person_tags (person_id, tag_id) VALUES (?1, ?2)"},
};

const TaggedKind kCompanyTags{
    "SELECT t.id, t.name, t.color, t.created_at\n"
    "         FROM tags t\n"
    "         JOIN company_tags ct ON ct.tag_id = t.id\n"
    "         WHERE ct.company_id = ?1\n"
    "         ORDER BY t.name ASC",
    {.select_for_owner = "SELECT tag_id FROM company_tags WHERE company_id = ?1",
     .select_all_pairs = "SELECT company_id, tag_id FROM company_tags ORDER BY company_id",
     .delete_for_owner = "DELETE FROM company_tags WHERE company_id = ?1",
     .insert_pair = "INSERT OR IGNORE INTO company_tags (company_id, tag_id) VALUES (?1, ?2)"},
};

Result<Tag> tag_from_row(const sqlite::Statement& row) {
  Tag tag;
  RowReader read(row);
  read(tag.id)(tag.name)(tag.color)(tag.created_at);
  if (auto read_all = read.finish(); !read_all) return std::unexpected(read_all.error());
  return tag;
}

template <class... Args>
Result<std::vector<Tag>> query_tags(sqlite::Connection& connection, std::string_view sql, const Args&... args) {
  auto statement = connection.prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = statement->bind_all(args...); !bound) return std::unexpected(bound.error());
  std::vector<Tag> tags;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return tags;
    auto tag = tag_from_row(*statement);
    if (!tag) return std::unexpected(tag.error());
    tags.push_back(std::move(*tag));
  }
}

}  // namespace

const TaggedKind& person_tags() { return kPersonTags; }
const TaggedKind& company_tags() { return kCompanyTags; }

Result<std::vector<Tag>> load_all_tags(sqlite::Connection& connection) {
  return query_tags(connection, "SELECT id, name, color, created_at FROM tags ORDER BY name ASC");
}

Status insert_tag(sqlite::Connection& connection, const Tag& tag) {
  return sqlite::run_statement(connection, "INSERT INTO tags (id, name, color, created_at) VALUES (?1, ?2, ?3, ?4)",
                               tag.id, tag.name, tag.color, tag.created_at);
}

Result<Tag> update_tag(sqlite::Connection& connection, const std::string& id, const models::TagInput& input) {
  if (auto updated = sqlite::run_statement(connection, "UPDATE tags SET name = ?1, color = ?2 WHERE id = ?3",
                                           input.name, input.color, id);
      !updated) {
    return std::unexpected(updated.error());
  }
  // An unknown id fails here rather than answering null: the caller asked to change a tag.
  auto row = sqlite::query_row(connection, "SELECT id, name, color, created_at FROM tags WHERE id = ?1", id);
  if (!row) return std::unexpected(row.error());
  return tag_from_row(*row);
}

Status delete_tag(sqlite::Connection& connection, const std::string& id) {
  return sqlite::run_statement(connection, "DELETE FROM tags WHERE id = ?1", id);
}

Result<std::vector<Tag>> tags_of(sqlite::Connection& connection, const TaggedKind& kind, const std::string& owner_id) {
  return query_tags(connection, kind.tags_of_owner, owner_id);
}

// The old links go and the new ones come in one transaction: a failing id (one that names no
// tag) must not leave the owner stripped of the tags it had.
Status set_tags(sqlite::Connection& connection, const TaggedKind& kind, const std::string& owner_id,
                const std::vector<std::string>& tag_ids) {
  auto transaction = sqlite::Transaction::begin(connection);
  if (!transaction) return std::unexpected(transaction.error());
  if (auto replaced = replace_links(connection, kind.links, owner_id, tag_ids); !replaced) return replaced;
  return transaction->commit();
}

Result<models::TagIdMap> tag_id_map(sqlite::Connection& connection, const TaggedKind& kind) {
  auto statement = connection.prepare(kind.links.select_all_pairs);
  if (!statement) return std::unexpected(statement.error());
  models::TagIdMap map;
  std::unordered_map<std::string, std::size_t> position_of_owner;
  while (true) {
    auto row = statement->step();
    if (!row || !*row) break;
    auto owner_id = statement->text(0);
    auto tag_id = statement->text(1);
    if (!owner_id || !tag_id) continue;
    auto [position, first_time] = position_of_owner.try_emplace(*owner_id, map.size());
    if (first_time) map.emplace_back(std::move(*owner_id), std::vector<std::string>());
    map[position->second].second.push_back(std::move(*tag_id));
  }
  return map;
}

}  // namespace lumevrin::store
