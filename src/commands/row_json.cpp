/*
 * Writes one database row as a JSON object. The constructor opens the object, each chained call
 * adds a field, and finish closes it and must come last. A column that cannot be read does not
 * stop the chain: its field is left out and the failure waits for finish to return it.
 */
#include "commands/row_json.hpp"

namespace lumevrin::commands {

RowJson::RowJson(const sqlite::Statement& row, models::JsonWriter& out) : row_(row), out_(out) {
  out_.begin_object();
}

template <class Value>
bool RowJson::read(int column, const Result<Value>& value) {
  if (value) return true;
  // Of several failures the one in the lowest column is kept, whatever the order of the calls:
  // after column 5 fails, a failure in column 2 replaces it.
  if (!failure_ || column < failed_column_) {
    failure_ = value.error();
    failed_column_ = column;
  }
  return false;
}

RowJson& RowJson::text(std::string_view name, int column) {
  auto value = row_.text_view(column);
  if (read(column, value)) out_.plain_key(name).string(*value);
  return *this;
}

RowJson& RowJson::optional_text(std::string_view name, int column) {
  auto value = row_.optional_text_view(column);
  if (!read(column, value)) return *this;
  out_.plain_key(name);
  if (*value) {
    out_.string(**value);
  } else {
    out_.null();
  }
  return *this;
}

RowJson& RowJson::optional_int32(std::string_view name, int column) {
  auto value = row_.optional_int32(column);
  if (read(column, value)) out_.plain_key(name).optional_integer(*value);
  return *this;
}

RowJson& RowJson::optional_int64(std::string_view name, int column) {
  auto value = row_.optional_int64(column);
  if (read(column, value)) out_.plain_key(name).optional_integer(*value);
  return *this;
}

RowJson& RowJson::text_list(std::string_view name, const std::vector<std::string>& values) {
  out_.plain_key(name).string_list(values);
  return *this;
}

RowJson& RowJson::text_list(std::string_view name, std::span<const std::string_view> values) {
  out_.plain_key(name).begin_array();
  for (const std::string_view value : values) out_.string(value);
  out_.end_array();
  return *this;
}

Status RowJson::finish() {
  // Closed even after a failure, so the writer's nesting stays balanced.
  out_.end_object();
  if (failure_) return std::unexpected(*failure_);
  return {};
}

}  // namespace lumevrin::commands
