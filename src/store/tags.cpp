/*
 * Runs the SQL for tags and for the link rows that tie them to persons and companies. The
 * statements that differ by owner are built once per kind and handed out as a TaggedKind, which
 * tags_of, set_tags and tag_id_map take as a parameter, so one piece of code serves both kinds.
 * Full tag rows become Tag values through tag_from_row. Errors go back to the caller, except that
 * tag_id_map keeps what it has gathered once it is stepping through rows.
 */
#include "store/tags.hpp"

#include <string>
#include <unordered_map>

#include "core/sqlite/statement_helpers.hpp"
#include "core/sqlite/transaction.hpp"
#include "store/row_list.hpp"

namespace lumevrin::store {
namespace {

using models::Tag;

// The statements of one owner's tag links, written once for persons and companies: the link
// table is named `<owner>_tags` and its owner column `<owner>_id`.
class TagLinkStatements {
 public:
  // The owner is pasted into the SQL as an identifier, which a parameter cannot stand for, so it
  // must be a fixed word from the code: "person" gives the table person_tags and the column
  // person_id. OR IGNORE passes over a pair that would break a uniqueness rule, but SQLite still
  // reports a broken foreign key.
  explicit TagLinkStatements(std::string_view owner)
      : table_(std::string(owner) + "_tags"),
        column_(std::string(owner) + "_id"),
        tags_of_owner_("SELECT t.id, t.name, t.color, t.created_at FROM tags t JOIN " + table_ +
                       " l ON l.tag_id = t.id WHERE l." + column_ + " = ?1 ORDER BY t.name ASC"),
        select_for_owner_("SELECT tag_id FROM " + table_ + " WHERE " + column_ + " = ?1"),
        select_all_pairs_("SELECT " + column_ + ", tag_id FROM " + table_ + " ORDER BY " + column_),
        delete_for_owner_("DELETE FROM " + table_ + " WHERE " + column_ + " = ?1"),
        insert_pair_("INSERT OR IGNORE INTO " + table_ + " (" + column_ + ", tag_id) VALUES (?1, ?2)"),
        kind_{tags_of_owner_,
              {.select_for_owner = select_for_owner_,
               .select_all_pairs = select_all_pairs_,
               .delete_for_owner = delete_for_owner_,
               .insert_pair = insert_pair_}} {}
  // The kind's views point into this object.
  TagLinkStatements(const TagLinkStatements&) = delete;
  TagLinkStatements& operator=(const TagLinkStatements&) = delete;

  const TaggedKind& kind() const { return kind_; }

 private:
  // Members are initialised in this order, whatever the constructor's list says: the two names
  // come first because the statements are built from them, and kind_ comes last because it views
  // the finished statements.
  std::string table_;
  std::string column_;
  std::string tags_of_owner_;
  std::string select_for_owner_;
  std::string select_all_pairs_;
  std::string delete_for_owner_;
  std::string insert_pair_;
  TaggedKind kind_;
};

// The members are matched to columns by position, so a SELECT read through here must name id,
// name, color, created_at in that order.
Result<Tag> tag_from_row(const sqlite::Statement& row) {
  return record_from_row(row, &Tag::id, &Tag::name, &Tag::color, &Tag::created_at);
}

}  // namespace

const TaggedKind& person_tags() {
  // Built on the first call and kept until the program exits, so the returned reference and its
  // views stay valid.
  static const TagLinkStatements statements("person");
  return statements.kind();
}

const TaggedKind& company_tags() {
  static const TagLinkStatements statements("company");
  return statements.kind();
}

Result<std::vector<Tag>> load_all_tags(sqlite::Connection& connection) {
  return read_row_list(connection, "SELECT id, name, color, created_at FROM tags ORDER BY name ASC", tag_from_row);
}

Status insert_tag(sqlite::Connection& connection, const Tag& tag) {
  return sqlite::run_statement(connection, "INSERT INTO tags (id, name, color, created_at) VALUES (?1, ?2, ?3, ?4)",
                               tag.id, tag.name, tag.color, tag.created_at);
}

Result<Tag> update_tag(sqlite::Connection& connection, const std::string& id, const models::TagInput& input) {
  // An UPDATE that matches no row is no error in SQL, so this step alone would not notice an
  // unknown id. The row is read back also because created_at is not in the input.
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
  return read_row_list(connection, kind.tags_of_owner, tag_from_row, owner_id);
}

// The old links go and the new ones come in one transaction: a failing id (one that names no
// tag) must not leave the owner stripped of the tags it had.
Status set_tags(sqlite::Connection& connection, const TaggedKind& kind, const std::string& owner_id,
                const std::vector<std::string>& tag_ids) {
  auto transaction = sqlite::Transaction::begin(connection);
  if (!transaction) return std::unexpected(transaction.error());
  if (auto replaced = replace_links(connection, kind.links, owner_id, tag_ids); !replaced) return replaced;
  // Reached only when every link was replaced; an error above returns without committing.
  return transaction->commit();
}

Result<models::TagIdMap> tag_id_map(sqlite::Connection& connection, const TaggedKind& kind) {
  auto statement = connection.prepare(kind.links.select_all_pairs);
  if (!statement) return std::unexpected(statement.error());
  models::TagIdMap map;
  // Maps an owner id to its index in the result, so that further rows of the same owner join its
  // entry.
  std::unordered_map<std::string, std::size_t> position_of_owner;
  while (true) {
    auto row = statement->step();
    // A failed step and the end of the rows both end the loop; only a failed prepare is returned
    // as an error.
    if (!row || !*row) break;
    auto owner_id = statement->text(0);
    auto tag_id = statement->text(1);
    if (!owner_id || !tag_id) continue;
    // map.size() is the index a new entry will get. Rows (a, t1), (a, t2), (b, t3) put a at 0 with
    // two tags and b at 1 with one. The key is copied here, which is why owner_id can be moved
    // from on the next line.
    auto [position, first_time] = position_of_owner.try_emplace(*owner_id, map.size());
    if (first_time) map.emplace_back(std::move(*owner_id), std::vector<std::string>());
    map[position->second].second.push_back(std::move(*tag_id));
  }
  return map;
}

}  // namespace lumevrin::store
