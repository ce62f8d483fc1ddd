/*
 * Converts a text list to and from the JSON array kept in one column.
 */
#include "models/fields.hpp"

#include "models/json_text_reader.hpp"
#include "models/json_writer.hpp"

namespace lumevrin::models {

std::string text_list_to_column(const std::vector<std::string>& list) {
  JsonWriter writer;
  writer.string_list(list);
  return writer.take();
}

std::vector<std::string> text_list_from_column(const std::optional<std::string>& column) {
  if (!column) return {};
  JsonTextReader reader(*column);
  auto list = reader.read_text_list();
  // Text after the array also voids the list: `["a"] x` gives an empty one, not "a".
  if (!list || !reader.finish()) return {};
  return std::move(*list);
}

}  // namespace lumevrin::models
