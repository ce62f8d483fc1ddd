#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"
#include "models/tag.hpp"
#include "store/record_links.hpp"

// The tags and the links that put them on persons and companies. The caller holds the `db` lock.
namespace lumevrin::store {

// Persons and companies carry tags the same way; each is described once.
struct TaggedKind {
  std::string_view tags_of_owner;  // the owner ?1's tags, by name
  LinkTable links;
};

const TaggedKind& person_tags();
const TaggedKind& company_tags();

// Every tag, by name.
Result<std::vector<models::Tag>> load_all_tags(sqlite::Connection& connection);
Status insert_tag(sqlite::Connection& connection, const models::Tag& tag);
// Changes the tag's name and colour and answers the tag as stored.
Result<models::Tag> update_tag(sqlite::Connection& connection, const std::string& id, const models::TagInput& input);
Status delete_tag(sqlite::Connection& connection, const std::string& id);

// The owner's tags, by name.
Result<std::vector<models::Tag>> tags_of(sqlite::Connection& connection, const TaggedKind& kind,
                                         const std::string& owner_id);
// Replaces the owner's tags by `tag_ids` in a transaction of its own.
Status set_tags(sqlite::Connection& connection, const TaggedKind& kind, const std::string& owner_id,
                const std::vector<std::string>& tag_ids);
// Every owner of the kind that has tags, with its tag ids. A row that is not text is left out,
// and a failure while stepping answers what was gathered: the map only decorates the page's
// lists, which still work without it.
Result<models::TagIdMap> tag_id_map(sqlite::Connection& connection, const TaggedKind& kind);

}  // namespace lumevrin::store
