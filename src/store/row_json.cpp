#include "store/row_json.hpp"

#include "core/checked_json_string.hpp"

namespace lumevrin::store {

RowJson::RowJson(const sqlite::Statement& row, models::JsonWriter& out) : row_(row), out_(out) {
  out_.begin_object();
}

void RowJson::fail(int column, const AppError& error) {
  if (!failure_ || column < failed_column_) {
    failure_ = error;
    failed_column_ = column;
  }
}

template <class Value>
bool RowJson::read(int column, const Result<Value>& value) {
  if (value) return true;
  fail(column, value.error());
  return false;
}

// The text is checked as it is escaped into the reply. A text that is not UTF-8 leaves part of
// a string behind, which does no harm: the row's failure fails the whole reply.
void RowJson::checked_string(std::string_view name, int column, std::string_view bytes) {
  out_.plain_key(name);
  if (auto fault = append_checked_json_string(out_.value_text(), bytes)) fail(column, sqlite::text_conversion_error(column, *fault));
}

// The storage class is read once per column: a list reads millions of them.
RowJson& RowJson::text_member(std::string_view name, int column, bool nullable) {
  const sqlite::StorageClass type = row_.storage_class(column);
  if (type == sqlite::StorageClass::text) {
    checked_string(name, column, row_.bytes_of_text(column));
  } else if (nullable && type == sqlite::StorageClass::null) {
    out_.plain_key(name).null();
  } else {
    fail(column, row_.invalid_type(column, type));
  }
  return *this;
}

RowJson& RowJson::text(std::string_view name, int column) { return text_member(name, column, false); }

RowJson& RowJson::optional_text(std::string_view name, int column) { return text_member(name, column, true); }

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

RowJson& RowJson::json_list(std::string_view name, std::string_view list) {
  out_.plain_key(name).value_text().append(list);
  return *this;
}

Status RowJson::finish() {
  out_.end_object();
  if (failure_) return std::unexpected(*failure_);
  return {};
}

}  // namespace lumevrin::store
