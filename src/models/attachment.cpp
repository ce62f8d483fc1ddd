/*
 * Writes an attachment as JSON from a table that pairs each member name with its struct member.
 */
#include "models/attachment.hpp"

#include "models/record_fields.hpp"

namespace lumevrin::models {

namespace {

// Presence stays at its default because the table serves writing only. Reading with it would let
// even an absent id pass.
constexpr Field<Attachment> kAttachmentFields[] = {
    {"id", &Attachment::id},
    {"entityType", &Attachment::entity_type},
    {"entityId", &Attachment::entity_id},
    {"fileName", &Attachment::file_name},
    {"storedPath", &Attachment::stored_path},
    {"mimeType", &Attachment::mime_type},
    {"sizeBytes", &Attachment::size_bytes},
    {"createdAt", &Attachment::created_at},
};

}  // namespace

void write_json(JsonWriter& writer, const Attachment& attachment) {
  write_record<Attachment>(writer, attachment, kAttachmentFields);
}

}  // namespace lumevrin::models
