#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "models/action.hpp"
#include "models/company.hpp"
#include "models/json_writer.hpp"
#include "models/person.hpp"
#include "models/project.hpp"
#include "models/read_errors.hpp"

namespace lumevrin::models {

// The export document: every person, company, action and project, and a format version that is
// kept when read but never acted on.
struct FullDump {
  std::vector<Person> persons;
  std::vector<Company> companies;
  std::vector<Action> actions;
  std::vector<Project> projects;
  std::uint32_t version = 1;

  bool operator==(const FullDump&) const = default;
};

void write_json(JsonWriter& writer, const FullDump& dump);

// The file's exact bytes: two-space indent, no byte-order mark, no line end after the last brace.
std::string full_dump_to_json(const FullDump& dump);

// The whole file's text, read in one pass. Only whitespace may stand before and after the
// document; every error ends with " at line L column C". No partial document is returned.
ReadResult<FullDump> json_parse_full_dump(std::string_view text);

}  // namespace lumevrin::models
