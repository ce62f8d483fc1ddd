#pragma once

#include <string_view>
#include <vector>

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"
#include "core/sqlite/statement.hpp"
#include "store/row_reader.hpp"

namespace lumevrin::store {

// A row whose columns are the record's members in the order given.
template <class Record, class... Members>
Result<Record> record_from_row(const sqlite::Statement& row, Members Record::*... members) {
  Record record;
  RowReader read(row);
  (read(record.*members), ...);
  if (auto read_all = read.finish(); !read_all) return std::unexpected(read_all.error());
  return record;
}

// Every row of `sql` bound to `args`, each read by `from_row`, in the statement's order. The
// first failure, of a step or of a row, fails the whole list.
template <class Record, class... Args>
Result<std::vector<Record>> read_row_list(sqlite::Connection& connection, std::string_view sql,
                                          Result<Record> (*from_row)(const sqlite::Statement& row),
                                          const Args&... args) {
  auto statement = connection.prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = statement->bind_all(args...); !bound) return std::unexpected(bound.error());
  std::vector<Record> records;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return records;
    auto record = from_row(*statement);
    if (!record) return std::unexpected(record.error());
    records.push_back(std::move(*record));
  }
}

}  // namespace lumevrin::store
