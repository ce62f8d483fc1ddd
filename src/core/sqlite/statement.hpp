#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_error.hpp"
#include "core/utf8.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace lumevrin::sqlite {

// The storage class of a column's value in the row at hand.
enum class StorageClass { integer, real, text, blob, null };

// What reading a text column that is not UTF-8 fails with.
AppError text_conversion_error(int column, const Utf8Fault& fault);

// A prepared statement. Parameters are 1-based, columns 0-based; the typed getters check the
// storage class and produce the same texts as the rest of the database layer.
class Statement {
 public:
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Status bind(int index, std::string_view text);
  Status bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  Status bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
  Status bind(int index, int64_t value);
  Status bind(int index, int32_t value) { return bind(index, static_cast<int64_t>(value)); }
  Status bind(int index, std::nullopt_t);
  Status bind(int index, const std::optional<std::string>& text);
  Status bind(int index, const std::optional<int64_t>& value);
  Status bind(int index, const std::optional<int32_t>& value);

  template <class... Args>
  Status bind_all(const Args&... args) {
    int index = 0;
    Status status;
    ((status = status ? bind(++index, args) : status), ...);
    return status;
  }

  // Advances to the next row: true when a row is ready, false when the statement is done.
  Result<bool> step();
  // Steps to the end, ignoring any rows.
  Status run();
  void reset();

  Result<std::string> text(int column) const;
  Result<std::optional<std::string>> optional_text(int column) const;
  // As text(), without a copy: the view lasts until the statement steps, resets or ends.
  Result<std::string_view> text_view(int column) const;
  Result<std::optional<std::string_view>> optional_text_view(int column) const;
  // As text_view(), without the UTF-8 check: for a reader that checks the bytes as it copies
  // them (see text_conversion_error).
  Result<std::string_view> text_bytes(int column) const;
  // For a reader that branches on the storage class once: the class, the bytes of a column of
  // class text (unchecked), the error of any other class.
  StorageClass storage_class(int column) const;
  std::string_view bytes_of_text(int column) const;
  AppError invalid_type(int column, StorageClass found) const;
  Result<int64_t> int64(int column) const;
  Result<std::optional<int64_t>> optional_int64(int column) const;
  Result<int32_t> int32(int column) const;
  Result<std::optional<int32_t>> optional_int32(int column) const;
  bool is_null(int column) const;

 private:
  friend class Connection;
  Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
  Status check_bind(int code);
  sqlite3* db_;
  sqlite3_stmt* statement_;
};

}  // namespace lumevrin::sqlite
