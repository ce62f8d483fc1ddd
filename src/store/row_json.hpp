#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_error.hpp"
#include "core/sqlite/statement.hpp"
#include "models/json_writer.hpp"

namespace lumevrin::store {

// Writes one row of a kind's SELECT as the record's JSON object, member by member in the order
// of the record's JSON form, straight from the row: a list builds no records. The bytes are the
// ones the record's own writer gives (the lists' tests hold the two side by side).
//
// Columns are read by position with the same checks as the record mapper. The mapper reads
// them in column order and stops at the first failure, so the failure of the lowest column is
// the one kept here, whatever the member order.
class RowJson {
 public:
  RowJson(const sqlite::Statement& row, models::JsonWriter& out);
  RowJson(const RowJson&) = delete;
  RowJson& operator=(const RowJson&) = delete;

  RowJson& text(std::string_view name, int column);
  RowJson& optional_text(std::string_view name, int column);
  RowJson& optional_int32(std::string_view name, int column);
  RowJson& optional_int64(std::string_view name, int column);
  RowJson& text_list(std::string_view name, const std::vector<std::string>& values);
  // A list already written as compact JSON (see LinkGroups::json_of).
  RowJson& json_list(std::string_view name, std::string_view list);

  // Closes the object; the failure of the lowest column, if any.
  Status finish();

 private:
  template <class Value>
  bool read(int column, const Result<Value>& value);
  void fail(int column, const AppError& error);
  void checked_string(std::string_view name, int column, std::string_view bytes);
  RowJson& text_member(std::string_view name, int column, bool nullable);

  const sqlite::Statement& row_;
  models::JsonWriter& out_;
  std::optional<AppError> failure_;
  int failed_column_ = 0;
};

}  // namespace lumevrin::store
