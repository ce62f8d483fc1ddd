/*
 * Writes tags and the owner-to-tags map as JSON and reads the page's tag input through a field
 * table.
 */
#include "models/tag.hpp"

#include "models/record_fields.hpp"

namespace lumevrin::models {

namespace {

constexpr Field<Tag> kTagFields[] = {
    {"id", &Tag::id},
    {"name", &Tag::name},
    {"color", &Tag::color},
    {"createdAt", &Tag::created_at},
};

constexpr Field<TagInput> kTagInputFields[] = {
    {"name", &TagInput::name},
    {"color", &TagInput::color},
};

}  // namespace

void write_json(JsonWriter& writer, const Tag& tag) { write_record<Tag>(writer, tag, kTagFields); }

void write_json(JsonWriter& writer, const TagIdMap& tag_ids) {
  writer.begin_object();
  // Owner ids are data, so they go through key, not plain_key, which skips escaping. A repeated
  // owner would become a repeated member.
  for (const auto& [owner_id, ids] : tag_ids) writer.key(owner_id).string_list(ids);
  writer.end_object();
}

// An empty map gives `{}`, not null or `[]`.
std::string to_json(const TagIdMap& tag_ids) {
  JsonWriter writer;
  write_json(writer, tag_ids);
  return writer.take();
}

ReadResult<TagInput> read_tag_input(const nlohmann::json& input) {
  return read_record<TagInput>(input, kTagInputFields, "struct TagInput");
}

}  // namespace lumevrin::models
