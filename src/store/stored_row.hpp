#pragma once

// A kind's table row, derived from the record's field table: the column list of its SELECTs,
// the row read into a record or written as its JSON object, and the statements that insert,
// update or import a row with their parameters. Built once per kind, at its first use.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"
#include "core/sqlite/statement.hpp"
#include "models/fields.hpp"
#include "models/json_text.hpp"
#include "models/json_writer.hpp"
#include "store/record_links.hpp"
#include "store/row_json.hpp"
#include "store/row_reader.hpp"

namespace lumevrin::store {

template <class Record, class Input>
class StoredRow {
 public:
  using Field = models::RecordField<Record, Input>;

  StoredRow(std::string_view table, std::span<const Field> fields, std::string_view order_by) : fields_(fields) {
    // The table's own column order: a column a migration added came after the others.
    for (const bool later : {false, true}) {
      for (std::size_t index = 0; index < fields_.size(); ++index) {
        if (!fields_[index].column.empty() && fields_[index].added_later == later) row_order_.push_back(index);
      }
    }
    for (std::size_t index = 0; index < fields_.size(); ++index) {
      const Field& field = fields_[index];
      if (!field.column.empty()) stored_order_.push_back(index);
      writes_.push_back({field.name, shape_of(field), column_of(index)});
      if (field.column.empty()) {
        record_links_ = std::get<std::vector<std::string> Record::*>(field.member);
        input_links_ = std::get<std::vector<std::string> Input::*>(*field.input);
      }
    }
    build_statements(table, order_by);
  }
  StoredRow(const StoredRow&) = delete;
  StoredRow& operator=(const StoredRow&) = delete;

  // "id, first_name, …": the columns every row of the kind's SELECTs starts with.
  const std::string& columns() const { return columns_; }
  int column_count() const { return static_cast<int>(row_order_.size()); }
  // Every row in list order; the row whose id is ?1.
  const std::string& select_all_sql() const { return select_all_sql_; }
  const std::string& select_by_id_sql() const { return select_by_id_sql_; }
  // INSERT of a new row, UPDATE of a row by id, and the import's insert-or-update by id.
  const std::string& insert_sql() const { return insert_sql_; }
  const std::string& update_sql() const { return update_sql_; }
  const std::string& upsert_sql() const { return upsert_sql_; }
  // The link list, whose ids live in the kind's link table.
  std::vector<std::string> Record::*record_links() const { return record_links_; }
  std::vector<std::string> Input::*input_links() const { return input_links_; }

  // One row of a SELECT of columns() to a record whose link list is left empty.
  Result<Record> read(const sqlite::Statement& row) const {
    Record record;
    RowReader read(row);
    for (const std::size_t index : row_order_) {
      std::visit([&](auto member) { read_member(read, record.*member); }, fields_[index].member);
    }
    if (auto complete = read.finish(); !complete) return std::unexpected(complete.error());
    return record;
  }

  // The same row, with its links, written as the record's JSON object (see RowJson): the
  // record's own writer gives the same bytes.
  Status write_json(const sqlite::Statement& row, const RowLinks& links, models::JsonWriter& out) const {
    RowJson write(row, out);
    for (const Write& member : writes_) {
      switch (member.shape) {
        case Shape::text:
          write.text(member.name, member.column);
          break;
        case Shape::optional_text:
          write.optional_text(member.name, member.column);
          break;
        case Shape::optional_int32:
          write.optional_int32(member.name, member.column);
          break;
        case Shape::optional_int64:
          write.optional_int64(member.name, member.column);
          break;
        case Shape::list_column:
          write_list_column(row, write, member.name, member.column);
          break;
        case Shape::links:
          write.json_list(member.name, links.json());
          break;
      }
    }
    return write.finish();
  }

  // Binds a new row (insert_sql) or the new values of a row (update_sql): the input's members,
  // the id and the time of the write.
  Status bind_insert(sqlite::Statement& statement, const std::string& id, const Input& input,
                     const std::string& now) const {
    int parameter = 0;
    for (const std::size_t index : stored_order_) {
      if (auto bound = bind_filled(statement, ++parameter, fields_[index], id, input, now); !bound) return bound;
    }
    return {};
  }
  Status bind_update(sqlite::Statement& statement, const std::string& id, const Input& input,
                     const std::string& now) const {
    int parameter = 0;
    for (const std::size_t index : stored_order_) {
      if (!is_updated(fields_[index])) continue;
      if (auto bound = bind_filled(statement, ++parameter, fields_[index], id, input, now); !bound) return bound;
    }
    return statement.bind(parameter + 1, id);
  }
  // Binds a whole record as stored (upsert_sql).
  Status bind_record(sqlite::Statement& statement, const Record& record) const {
    int parameter = 0;
    for (const std::size_t index : stored_order_) {
      ++parameter;
      auto bound = std::visit([&](auto member) { return bind_value(statement, parameter, record.*member); },
                              fields_[index].member);
      if (!bound) return bound;
    }
    return {};
  }

 private:
  enum class Shape { text, optional_text, optional_int32, optional_int64, list_column, links };
  struct Write {
    std::string_view name;
    Shape shape;
    int column;
  };

  static Shape shape_of(const Field& field) {
    switch (field.member.index()) {
      case 0:
        return Shape::text;
      case 1:
        return Shape::optional_text;
      case 2:
        return field.column.empty() ? Shape::links : Shape::list_column;
      case 3:
        return Shape::optional_int32;
      default:
        return Shape::optional_int64;
    }
  }

  int column_of(std::size_t field) const {
    for (std::size_t position = 0; position < row_order_.size(); ++position) {
      if (row_order_[position] == field) return static_cast<int>(position);
    }
    return -1;
  }

  // created_at stays as the creation wrote it; the id is the row's key.
  static bool is_updated(const Field& field) {
    return field.filled == models::Filled::from_input || field.filled == models::Filled::updated_now;
  }

  template <class Value>
  static void read_member(RowReader& read, Value& out) {
    read(out);
  }
  // A list kept in a column: a damaged column reads as the empty list.
  static void read_member(RowReader& read, std::vector<std::string>& out) {
    std::optional<std::string> column;
    read.text_or_none(column);
    out = models::text_list_from_column(column);
  }

  // The column mostly holds the list as the program stored it, which is already the bytes the
  // reply writes. Anything else (another layout, escapes, a text that is not a list) is read as
  // the row reader reads it and written again.
  static void write_list_column(const sqlite::Statement& row, RowJson& write, std::string_view name, int column) {
    auto text = row.optional_text_view(column);
    const bool readable = text && *text;
    if (readable && is_compact_text_list(**text)) {
      write.json_list(name, **text);
      return;
    }
    write.text_list(name, models::text_list_from_column(readable ? std::optional<std::string>(std::string(**text))
                                                                 : std::nullopt));
  }

  template <class Value>
  static Status bind_value(sqlite::Statement& statement, int parameter, const Value& value) {
    return statement.bind(parameter, value);
  }
  static Status bind_value(sqlite::Statement& statement, int parameter, const std::vector<std::string>& list) {
    return statement.bind(parameter, models::text_list_to_column(list));
  }

  static Status bind_filled(sqlite::Statement& statement, int parameter, const Field& field, const std::string& id,
                            const Input& input, const std::string& now) {
    switch (field.filled) {
      case models::Filled::id:
        return statement.bind(parameter, id);
      case models::Filled::created_now:
      case models::Filled::updated_now:
        return statement.bind(parameter, now);
      case models::Filled::from_input:
        break;
    }
    return std::visit([&](auto member) { return bind_value(statement, parameter, input.*member); }, *field.input);
  }

  void build_statements(std::string_view table, std::string_view order_by) {
    for (std::size_t position = 0; position < row_order_.size(); ++position) {
      columns_ += (position == 0 ? "" : ", ") + std::string(fields_[row_order_[position]].column);
    }
    // The writes name their columns in the order of the fields.
    std::string names;
    std::string values;
    std::string sets;
    std::string upserts;
    int updated = 0;
    for (std::size_t position = 0; position < stored_order_.size(); ++position) {
      const Field& field = fields_[stored_order_[position]];
      const std::string column(field.column);
      const std::string separator = position == 0 ? "" : ", ";
      names += separator + column;
      values += separator + "?" + std::to_string(position + 1);
      if (is_updated(field)) {
        if (updated++ > 0) sets += ", ";
        sets += column + " = ?" + std::to_string(updated);
      }
      if (field.filled != models::Filled::id) {
        upserts += (upserts.empty() ? "" : ", ") + column + " = excluded." + column;
      }
    }
    const std::string from = " FROM " + std::string(table);
    select_all_sql_ = "SELECT " + columns_ + from + " ORDER BY " + std::string(order_by);
    select_by_id_sql_ = "SELECT " + columns_ + from + " WHERE id = ?1";
    const std::string into = "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + values + ")";
    insert_sql_ = into;
    update_sql_ = "UPDATE " + std::string(table) + " SET " + sets + " WHERE id = ?" + std::to_string(updated + 1);
    // An existing row is updated in place, never deleted and inserted again: a delete would
    // cascade to its tag assignments and link rows and null the references other rows hold to it.
    upsert_sql_ = into + " ON CONFLICT(id) DO UPDATE SET " + upserts;
  }

  std::span<const Field> fields_;
  // Indexes into fields_ of the row's columns, in the row's order and in the fields' order.
  std::vector<std::size_t> row_order_;
  std::vector<std::size_t> stored_order_;
  // One per field, in JSON order.
  std::vector<Write> writes_;
  std::vector<std::string> Record::*record_links_ = nullptr;
  std::vector<std::string> Input::*input_links_ = nullptr;
  std::string columns_;
  std::string select_all_sql_;
  std::string select_by_id_sql_;
  std::string insert_sql_;
  std::string update_sql_;
  std::string upsert_sql_;
};

}  // namespace lumevrin::store
