#include "commands/tags.hpp"

#include <unordered_map>

#include "store/record_links.hpp"
#include "store/row_reader.hpp"
#include "core/clock.hpp"
#include "core/sqlite/statement_helpers.hpp"
#include "core/sqlite/transaction.hpp"

namespace lumevrin::commands {
namespace {

using models::Tag;
using models::TagIdMap;
using models::TagInput;
using store::LinkTable;
using store::RowReader;

// Persons and companies carry tags the same way; each is described once here.
struct TaggedKind {
  std::string_view tags_of_owner;  // the owner ?1's tags, by name
  LinkTable links;
};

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

Result<std::vector<Tag>> tags_of(AppState& state, const TaggedKind& kind, const std::string& owner_id) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return query_tags(**db, kind.tags_of_owner, owner_id);
}

// The old links go and the new ones come in one transaction: a failing id (one that names no
// tag) must not leave the owner stripped of the tags it had.
Status set_tags(AppState& state, const TaggedKind& kind, const std::string& owner_id,
                const std::vector<std::string>& tag_ids) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  auto transaction = sqlite::Transaction::begin(**db);
  if (!transaction) return std::unexpected(transaction.error());
  if (auto replaced = replace_links(**db, kind.links, owner_id, tag_ids); !replaced) return replaced;
  return transaction->commit();
}

// A row that is not text is left out, and a failure while stepping answers what was gathered:
// the map only decorates the page's lists, which still work without it.
Result<JsonText> tag_id_map(AppState& state, const TaggedKind& kind) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  auto statement = (*db)->prepare(kind.links.select_all_pairs);
  if (!statement) return std::unexpected(statement.error());
  TagIdMap map;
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
  return JsonText{models::to_json(map)};
}

}  // namespace

Result<std::vector<Tag>> list_tags(AppState& state) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return query_tags(**db, "SELECT id, name, color, created_at FROM tags ORDER BY name ASC");
}

Result<Tag> create_tag(AppState& state, const TagInput& input) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  Tag tag{.id = new_id(), .name = input.name, .color = input.color, .created_at = now_timestamp()};
  if (auto inserted = (*db)->execute("INSERT INTO tags (id, name, color, created_at) VALUES (?1, ?2, ?3, ?4)", tag.id,
                                     tag.name, tag.color, tag.created_at);
      !inserted) {
    return std::unexpected(inserted.error());
  }
  return tag;
}

Result<Tag> update_tag(AppState& state, const std::string& id, const TagInput& input) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  if (auto updated = (*db)->execute("UPDATE tags SET name = ?1, color = ?2 WHERE id = ?3", input.name, input.color, id);
      !updated) {
    return std::unexpected(updated.error());
  }
  // An unknown id fails here rather than answering null: the caller asked to change a tag.
  auto row = query_row(**db, "SELECT id, name, color, created_at FROM tags WHERE id = ?1", id);
  if (!row) return std::unexpected(row.error());
  return tag_from_row(*row);
}

Status delete_tag(AppState& state, const std::string& id) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  if (auto deleted = (*db)->execute("DELETE FROM tags WHERE id = ?1", id); !deleted) {
    return std::unexpected(deleted.error());
  }
  return {};
}

std::vector<CommandEntry> tag_commands() {
  const StateArg state{"state"};
  const RecordArg<TagInput> input{"input", models::read_tag_input};
  auto tags_of_kind = [](const TaggedKind& kind) {
    return [&kind](AppState& s, const std::string& owner_id) { return tags_of(s, kind, owner_id); };
  };
  auto set_tags_of_kind = [](const TaggedKind& kind) {
    return [&kind](AppState& s, const std::string& owner_id, const std::vector<std::string>& tag_ids) {
      return set_tags(s, kind, owner_id, tag_ids);
    };
  };
  auto map_of_kind = [](const TaggedKind& kind) { return [&kind](AppState& s) { return tag_id_map(s, kind); }; };
  return {
      sync_command("list_tags", list_tags, state),
      sync_command("create_tag", create_tag, state, input),
      sync_command("update_tag", update_tag, state, TextArg{"id"}, input),
      sync_command("delete_tag", delete_tag, state, TextArg{"id"}),
      sync_command("get_person_tags", tags_of_kind(kPersonTags), state, TextArg{"personId"}),
      sync_command("set_person_tags", set_tags_of_kind(kPersonTags), state, TextArg{"personId"},
                   TextListArg{"tagIds"}),
      sync_command("get_company_tags", tags_of_kind(kCompanyTags), state, TextArg{"companyId"}),
      sync_command("set_company_tags", set_tags_of_kind(kCompanyTags), state, TextArg{"companyId"},
                   TextListArg{"tagIds"}),
      sync_command("get_all_person_tag_ids", map_of_kind(kPersonTags), state),
      sync_command("get_all_company_tag_ids", map_of_kind(kCompanyTags), state),
  };
}

}  // namespace lumevrin::commands
