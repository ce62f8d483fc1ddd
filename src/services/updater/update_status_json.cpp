/*
 * Writes an update status as a JSON object whose status word decides which other keys follow.
 * Fields that belong to another kind are ignored even when set, so a message left in an Available
 * status does not appear.
 */
#include "services/updater/update_status_json.hpp"

#include "models/json_writer.hpp"

namespace lumevrin {

std::string to_json(const UpdateStatus& status) {
  models::JsonWriter writer;
  writer.begin_object();
  switch (status.kind) {
    case UpdateStatus::Kind::UpToDate: writer.key("status").string("up_to_date"); break;
    case UpdateStatus::Kind::Available:
      writer.key("status").string("available");
      writer.key("version").string(status.version);
      writer.key("notes").optional_string(status.notes);
      writer.key("pub_date").optional_string(status.pub_date);
      break;
    case UpdateStatus::Kind::Error:
      writer.key("status").string("error");
      writer.key("message").string(status.message);
      break;
  }
  writer.end_object();
  return writer.take();
}

}  // namespace lumevrin
