#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/read_errors.hpp"

namespace lumevrin::models {

// Reads JSON text (RFC 8259) in one pass, value by value, without building a tree; the records
// pull their members from it. Every error text ends with " at line L column C": lines count from
// 1, columns are the byte's place in its line from 1, and the place is where the fault begins
// (the start of a mistyped value, the key of a repeated member, the brace of an object that lacks
// a member, the end of the text for a text cut short).
class JsonTextReader {
 public:
  explicit JsonTextReader(std::string_view text) : text_(text) {}

  // An open object or array: whether an item was read (so a comma is due) and where the current
  // item, or the closing bracket once the container ends, starts.
  struct Container {
    bool has_items = false;
    std::size_t item_offset = 0;
  };

  // The next value must be an object (or an array); anything else is a wrong-type error naming
  // `expected` ("struct Person", "a sequence").
  ReadResult<Container> begin_object(std::string_view expected);
  // True with the next member's decoded name, its colon consumed; false once the closing brace is.
  ReadResult<bool> next_member(Container& object, std::string& name);
  ReadResult<Container> begin_array(std::string_view expected);
  // True when an element follows; false once the closing bracket is consumed.
  ReadResult<bool> next_element(Container& array);

  // Skips one value of any kind, checking that it is well-formed JSON.
  ReadResult<void> skip_value();
  // Only whitespace may follow the document.
  ReadResult<void> finish();

  ReadResult<std::string> read_text();
  ReadResult<std::optional<std::string>> read_optional_text();
  ReadResult<std::vector<std::string>> read_text_list();
  ReadResult<std::int64_t> read_integer(IntegerKind kind);
  ReadResult<std::optional<std::int64_t>> read_optional_integer(IntegerKind kind);

  std::string error_at(std::size_t offset, std::string_view message) const;

 private:
  struct Number {
    enum class Kind { unsigned_integer, negative_integer, floating } kind;
    std::uint64_t unsigned_value = 0;
    std::int64_t negative_value = 0;
    double float_value = 0;
  };

  bool at_end() const { return pos_ >= text_.size(); }
  unsigned char current() const { return static_cast<unsigned char>(text_[pos_]); }
  void skip_whitespace();
  ReadResult<void> skip_value(int depth);

  ReadResult<void> scan_string(std::string& out);
  ReadResult<void> scan_escape(std::string& out);
  ReadResult<std::uint32_t> scan_hex4();
  ReadResult<Number> scan_number();
  ReadResult<void> scan_literal(std::string_view word);
  bool next_is_null();

  // Consumes a scalar to name it in a wrong-type error; a container is only named.
  ReadResult<std::string> describe_value();
  std::string wrong_type(std::string_view expected);
  std::string error_here(std::string_view message) const { return error_at(pos_, message); }

  std::string_view text_;
  std::size_t pos_ = 0;
  // Holds decoded texts that are read only to be checked and dropped.
  std::string scratch_;
};

// The same readers by name, so that a record's member table reads from text as it reads from the
// argument tree.
inline ReadResult<std::string> read_text(JsonTextReader& reader) {
  return reader.read_text();
}
inline ReadResult<std::optional<std::string>> read_optional_text(
    JsonTextReader& reader) {
  return reader.read_optional_text();
}
inline ReadResult<std::vector<std::string>> read_text_list(JsonTextReader& reader) {
  return reader.read_text_list();
}
ReadResult<std::uint32_t> read_uint32(JsonTextReader& reader);
ReadResult<std::optional<std::int32_t>> read_optional_int32(JsonTextReader& reader);
ReadResult<std::optional<std::int64_t>> read_optional_int64(JsonTextReader& reader);

}  // namespace lumevrin::models
