/*
 * The typed reads all go through read(), which takes the next column and stores its value unless a
 * failure is already held; finish() hands that failure over.
 */
#include "store/row_reader.hpp"

namespace lumevrin::store {

template <class T, class Read>
RowReader& RowReader::read(T& out, Read read) {
  // The position advances before the failure check, so it stays in step with the calls when a read
  // is skipped.
  const int column = column_++;
  if (failure_) return *this;
  auto value = (row_.*read)(column);
  if (value) {
    out = std::move(*value);
  } else {
    failure_ = std::move(value.error());
  }
  return *this;
}

RowReader& RowReader::operator()(std::string& out) { return read(out, &sqlite::Statement::text); }

RowReader& RowReader::operator()(std::optional<std::string>& out) {
  return read(out, &sqlite::Statement::optional_text);
}

RowReader& RowReader::operator()(std::optional<std::int32_t>& out) {
  return read(out, &sqlite::Statement::optional_int32);
}

RowReader& RowReader::operator()(std::optional<std::int64_t>& out) {
  return read(out, &sqlite::Statement::optional_int64);
}

RowReader& RowReader::text_or_none(std::optional<std::string>& out) {
  const int column = column_++;
  // An error here is dropped, not kept, so finish() can still succeed.
  auto value = row_.optional_text(column);
  out = value ? std::move(*value) : std::nullopt;
  return *this;
}

Status RowReader::finish() const {
  if (failure_) return std::unexpected(*failure_);
  return {};
}

}  // namespace lumevrin::store
