#pragma once

#include <expected>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "models/json_writer.hpp"
#include "models/read_errors.hpp"

namespace lumevrin::models {

// The one free-text note of a record, named by its kind ("person", "company", "action",
// "project") and id; neither is checked here.
struct Note {
  std::string id;
  std::string entity_type;
  std::string entity_id;
  std::string content;
  std::string created_at;
  std::string updated_at;

  bool operator==(const Note&) const = default;
};

// The only input with required members: `entityType` and `entityId`.
struct NoteInput {
  std::string entity_type;
  std::string entity_id;
  std::string content;

  bool operator==(const NoteInput&) const = default;
};

void write_json(JsonWriter& writer, const Note& note);
ReadResult<NoteInput> read_note_input(const nlohmann::json& input);

}  // namespace lumevrin::models
