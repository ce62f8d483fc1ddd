/*
 * Runs the tag commands against the database and registers them by name for dispatch. Each handler
 * takes the connection through lock_db, returns that error unchanged if the lock is poisoned or
 * the database file was replaced, and otherwise hands the work to the store. The guard lives until
 * the handler returns, so the store call finishes under the lock. Persons and companies share the
 * same three helpers, told apart by a TaggedKind.
 */
#include "commands/tags.hpp"

#include "core/clock.hpp"
#include "store/tags.hpp"

namespace lumevrin::commands {
namespace {

using models::Tag;
using models::TagInput;
using store::TaggedKind;

Result<std::vector<Tag>> tags_of(AppState& state, const TaggedKind& kind, const std::string& owner_id) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return store::tags_of(**db, kind, owner_id);
}

Status set_tags(AppState& state, const TaggedKind& kind, const std::string& owner_id,
                const std::vector<std::string>& tag_ids) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return store::set_tags(**db, kind, owner_id, tag_ids);
}

// The map is turned into JSON here, while the guard is still held, so the reply leaves as finished
// text rather than as a record for the dispatch to write.
Result<JsonText> tag_id_map(AppState& state, const TaggedKind& kind) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  auto map = store::tag_id_map(**db, kind);
  if (!map) return std::unexpected(map.error());
  return JsonText{models::to_json(*map)};
}

}  // namespace

Result<std::vector<Tag>> list_tags(AppState& state) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return store::load_all_tags(**db);
}

Result<Tag> create_tag(AppState& state, const TagInput& input) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  // The id and creation time are set here, not taken from the input. The caller gets this same
  // object back once the insert succeeds; it is not read again from the database.
  Tag tag{.id = new_id(), .name = input.name, .color = input.color, .created_at = now_timestamp()};
  if (auto inserted = store::insert_tag(**db, tag); !inserted) return std::unexpected(inserted.error());
  return tag;
}

Result<Tag> update_tag(AppState& state, const std::string& id, const TagInput& input) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return store::update_tag(**db, id, input);
}

Status delete_tag(AppState& state, const std::string& id) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return store::delete_tag(**db, id);
}

std::vector<CommandEntry> tag_commands() {
  const StateArg state{"state"};
  const RecordArg<TagInput> input{"input", models::read_tag_input};
  // These three factories bind a kind to a helper. The closures hold a reference to the kind, not
  // a copy, so it must outlive the returned command entries, which are called after this function
  // has ended.
  auto tags_of_kind = [](const TaggedKind& kind) {
    return [&kind](AppState& s, const std::string& owner_id) { return tags_of(s, kind, owner_id); };
  };
  auto set_tags_of_kind = [](const TaggedKind& kind) {
    return [&kind](AppState& s, const std::string& owner_id, const std::vector<std::string>& tag_ids) {
      return set_tags(s, kind, owner_id, tag_ids);
    };
  };
  auto map_of_kind = [](const TaggedKind& kind) { return [&kind](AppState& s) { return tag_id_map(s, kind); }; };
  const TaggedKind& persons = store::person_tags();
  const TaggedKind& companies = store::company_tags();
  // Argument descriptors follow the order of the handler's parameters, state first.
  return {
      sync_command("list_tags", list_tags, state),
      sync_command("create_tag", create_tag, state, input),
      sync_command("update_tag", update_tag, state, TextArg{"id"}, input),
      sync_command("delete_tag", delete_tag, state, TextArg{"id"}),
      sync_command("get_person_tags", tags_of_kind(persons), state, TextArg{"personId"}),
      sync_command("set_person_tags", set_tags_of_kind(persons), state, TextArg{"personId"}, TextListArg{"tagIds"}),
      sync_command("get_company_tags", tags_of_kind(companies), state, TextArg{"companyId"}),
      sync_command("set_company_tags", set_tags_of_kind(companies), state, TextArg{"companyId"},
                   TextListArg{"tagIds"}),
      sync_command("get_all_person_tag_ids", map_of_kind(persons), state),
      sync_command("get_all_company_tag_ids", map_of_kind(companies), state),
  };
}

}  // namespace lumevrin::commands
