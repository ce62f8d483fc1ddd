#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "models/json_writer.hpp"

namespace lumevrin::models {

// A file attached to a record; `stored_path` is the absolute path of the copy in the store.
struct Attachment {
  std::string id;
  std::string entity_type;
  std::string entity_id;
  std::string file_name;
  std::string stored_path;
  std::optional<std::string> mime_type;
  std::optional<std::int64_t> size_bytes;
  std::string created_at;

  bool operator==(const Attachment&) const = default;
};

void write_json(JsonWriter& writer, const Attachment& attachment);

}  // namespace lumevrin::models
