/*
 * Takes a prepared statement through binding, stepping and reading its columns. The bind overloads
 * end in SQLite calls whose codes check_bind turns into a Status. The getters build on each other:
 * each checks the storage class before it reads, because SQLite would otherwise convert the value
 * silently, and the optional ones test for NULL first and leave the rest to the strict getter.
 * Columns may be read only after step() has answered true.
 */
#include "core/sqlite/statement.hpp"

#include <sqlite3.h>

#include <limits>
#include <utility>

#include "core/sqlite/last_error.hpp"
#include "core/utf8.hpp"

namespace lumevrin::sqlite {
namespace {

const char* storage_class_name(StorageClass type) {
  switch (type) {
    case StorageClass::null: return "Null";
    case StorageClass::integer: return "Integer";
    case StorageClass::real: return "Real";
    case StorageClass::text: return "Text";
    case StorageClass::blob: break;
  }
  return "Blob";
}

}  // namespace

// The source is left with a null pointer, so only one of the two destructors finalizes the
// statement.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)) {}

Statement::~Statement() {
  if (statement_) sqlite3_finalize(statement_);
}

Status Statement::check_bind(int code) {
  if (code == SQLITE_OK) return {};
  return std::unexpected(last_error(db_, code));
}

Status Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's text may end
  // before the statement runs.
  return check_bind(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                        SQLITE_UTF8));
}

Status Statement::bind(int index, int64_t value) {
  return check_bind(sqlite3_bind_int64(statement_, index, value));
}

Status Statement::bind(int index, std::nullopt_t) { return check_bind(sqlite3_bind_null(statement_, index)); }

Status Statement::bind(int index, const std::optional<std::string>& text) {
  // An empty optional binds NULL, while an optional that holds an empty string binds text of
  // length zero.
  return text ? bind(index, std::string_view(*text)) : bind(index, std::nullopt);
}

Status Statement::bind(int index, const std::optional<int64_t>& value) {
  return value ? bind(index, *value) : bind(index, std::nullopt);
}

Status Statement::bind(int index, const std::optional<int32_t>& value) {
  return value ? bind(index, static_cast<int64_t>(*value)) : bind(index, std::nullopt);
}

Result<bool> Statement::step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  return std::unexpected(last_error(db_, code));
}

Status Statement::run() {
  // Rows have to be stepped past too, since the statement has finished its work only when step()
  // answers false.
  while (true) {
    auto row = step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return {};
  }
}

void Statement::reset() {
  // The reset comes first because SQLite refuses new bindings on a statement that has stepped and
  // not been reset. Its result repeats a failure that step() has already reported, so it is not
  // read. Clearing then sets every parameter to NULL, and no value of an earlier run carries over.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

StorageClass Statement::storage_class(int column) const {
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER: return StorageClass::integer;
    case SQLITE_FLOAT: return StorageClass::real;
    case SQLITE_TEXT: return StorageClass::text;
    case SQLITE_NULL: return StorageClass::null;
    default: return StorageClass::blob;
  }
}

AppError Statement::invalid_type(int column, StorageClass found) const {
  // SQLite may answer null for the name when it runs out of memory, and a std::string cannot be
  // built from that.
  const char* name = sqlite3_column_name(statement_, column);
  return AppError::sqlite(std::string("Invalid column type ") + storage_class_name(found) +
                          " at index: " + std::to_string(column) + ", name: " + (name ? name : ""));
}

bool Statement::is_null(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

AppError text_conversion_error(int column, const Utf8Fault& fault) {
  return AppError::sqlite("Conversion error from type Text at index: " + std::to_string(column) + ", " +
                          describe_utf8_fault(fault));
}

// Meant for a column already known to be text: on another class SQLite would convert the value,
// after which storage_class() can no longer be relied on.
std::string_view Statement::bytes_of_text(int column) const {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // Asked after the text, so that the size is that of the UTF-8 form just returned. The size also
  // keeps any nul bytes inside the text.
  const int size = sqlite3_column_bytes(statement_, column);
  return std::string_view(data ? data : "", static_cast<std::size_t>(size));
}

Result<std::string_view> Statement::text_bytes(int column) const {
  const StorageClass type = storage_class(column);
  if (type != StorageClass::text) return std::unexpected(invalid_type(column, type));
  return bytes_of_text(column);
}

Result<std::string_view> Statement::text_view(int column) const {
  auto value = text_bytes(column);
  if (!value) return value;
  // SQLite stores text without checking its encoding, so bytes that are not UTF-8 can turn up in a
  // text column.
  if (auto fault = find_utf8_fault(*value)) return std::unexpected(text_conversion_error(column, *fault));
  return value;
}

Result<std::optional<std::string_view>> Statement::optional_text_view(int column) const {
  if (is_null(column)) return std::optional<std::string_view>();
  auto value = text_view(column);
  if (!value) return std::unexpected(value.error());
  return std::optional<std::string_view>(*value);
}

Result<std::string> Statement::text(int column) const {
  auto value = text_view(column);
  if (!value) return std::unexpected(value.error());
  // The copy outlives the next step(), which would end the view.
  return std::string(*value);
}

Result<std::optional<std::string>> Statement::optional_text(int column) const {
  if (is_null(column)) return std::optional<std::string>();
  auto value = text(column);
  if (!value) return std::unexpected(value.error());
  return std::optional<std::string>(std::move(*value));
}

Result<int64_t> Statement::int64(int column) const {
  const StorageClass type = storage_class(column);
  // No conversion takes place: a real 3.0 or a text "3" is an error here, and so is NULL.
  if (type != StorageClass::integer) return std::unexpected(invalid_type(column, type));
  return static_cast<int64_t>(sqlite3_column_int64(statement_, column));
}

Result<std::optional<int64_t>> Statement::optional_int64(int column) const {
  if (is_null(column)) return std::optional<int64_t>();
  auto value = int64(column);
  if (!value) return std::unexpected(value.error());
  return std::optional<int64_t>(*value);
}

Result<int32_t> Statement::int32(int column) const {
  auto value = int64(column);
  if (!value) return std::unexpected(value.error());
  // Compared while still 64 bits wide: 2,147,483,648 is refused here, whereas the cast alone would
  // turn it into -2,147,483,648.
  if (*value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max()) {
    return std::unexpected(AppError::sqlite("Integer " + std::to_string(*value) + " out of range at index " +
                                            std::to_string(column)));
  }
  return static_cast<int32_t>(*value);
}

Result<std::optional<int32_t>> Statement::optional_int32(int column) const {
  // NULL has to be caught first, because int32() would report it as an invalid column type.
  if (is_null(column)) return std::optional<int32_t>();
  auto value = int32(column);
  if (!value) return std::unexpected(value.error());
  return std::optional<int32_t>(*value);
}

}  // namespace lumevrin::sqlite
