#pragma once

#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/json_writer.hpp"
#include "models/read_errors.hpp"

namespace lumevrin::models {

struct Tag {
  std::string id;
  std::string name;
  std::optional<std::string> color;  // free text; the page sends a hex colour
  std::string created_at;

  bool operator==(const Tag&) const = default;
};

struct TagInput {
  std::string name;
  std::optional<std::string> color;

  bool operator==(const TagInput&) const = default;
};

// Owner id (person or company) to its tag ids, written as one JSON object with a member per
// owner. Only owners with tags appear; members keep the order they were added in.
using TagIdMap = std::vector<std::pair<std::string, std::vector<std::string>>>;

void write_json(JsonWriter& writer, const Tag& tag);
void write_json(JsonWriter& writer, const TagIdMap& tag_ids);
// The map is a standard type, which the generic to_json cannot find the writer of.
std::string to_json(const TagIdMap& tag_ids);
ReadResult<TagInput> read_tag_input(const nlohmann::json& input);

}  // namespace lumevrin::models
