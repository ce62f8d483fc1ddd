#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/app_error.hpp"
#include "core/sqlite/statement.hpp"

namespace lumevrin::store {

// Reads the columns of one row in the order its SELECT names them, so a mapper reads like the
// list of its columns. The first failure is kept and every later read is skipped.
class RowReader {
 public:
  explicit RowReader(const sqlite::Statement& row) : row_(row) {}
  RowReader(const RowReader&) = delete;
  RowReader& operator=(const RowReader&) = delete;

  RowReader& operator()(std::string& out);
  RowReader& operator()(std::optional<std::string>& out);
  RowReader& operator()(std::optional<std::int32_t>& out);
  RowReader& operator()(std::optional<std::int64_t>& out);
  // For a column whose damage must not make the record unreadable: anything but text is none.
  RowReader& text_or_none(std::optional<std::string>& out);

  // The first failure, or success once every column was read.
  Status finish() const;

 private:
  template <class T, class Read>
  RowReader& read(T& out, Read read);

  const sqlite::Statement& row_;
  int column_ = 0;
  std::optional<AppError> failure_;
};

}  // namespace lumevrin::store
