/*
 * Builds JSON text in out_ through chained calls, each appending at the end. open and close keep
 * open_has_items_ as a stack with one entry per open container, whose size gives the indent on top
 * of base_depth_. Brackets that open, keys and scalars run before_value first, and keys set
 * after_key_ once the colon is written. Calls must nest as JSON does.
 */
#include "models/json_writer.hpp"

#include <charconv>

namespace lumevrin::models {

namespace {

constexpr std::string_view kIndentUnit = "  ";

template <class Integer>
void append_decimal(std::string& out, Integer value) {
  // The longest 64-bit values, such as -9223372036854775808, take 20 characters, so to_chars
  // cannot run out of room.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

}  // namespace

JsonWriter::JsonWriter(JsonLayout layout, int depth)
    : layout_(layout), base_depth_(depth > 0 ? static_cast<std::size_t>(depth) : 0) {
  out_.reserve(128);
}

void JsonWriter::new_line(std::size_t depth) {
  out_.push_back('\n');
  for (std::size_t level = 0; level < depth; ++level) out_.append(kIndentUnit);
}

void JsonWriter::open(char bracket) {
  before_value();
  out_.push_back(bracket);
  open_has_items_.push_back(false);
}

// Needs a matching open, as the stack must not be empty. The entry is popped before the indent is
// worked out, which puts the bracket one level out from the items: closing an object inside
// another at base depth 0 leaves one entry, so two spaces.
void JsonWriter::close(char bracket) {
  const bool had_items = open_has_items_.back();
  open_has_items_.pop_back();
  // An empty container stays "{}" or "[]" on the line of its member.
  if (had_items && layout_ == JsonLayout::pretty) new_line(base_depth_ + open_has_items_.size());
  out_.push_back(bracket);
}

JsonWriter& JsonWriter::begin_object() {
  open('{');
  return *this;
}

JsonWriter& JsonWriter::end_object() {
  close('}');
  return *this;
}

JsonWriter& JsonWriter::begin_array() {
  open('[');
  return *this;
}

JsonWriter& JsonWriter::end_array() {
  close(']');
  return *this;
}

// The name goes out unescaped, so it must hold no quotation mark, backslash or control byte; key
// escapes them.
JsonWriter& JsonWriter::plain_key_in_any_layout(std::string_view name) {
  before_value();
  out_.push_back('"');
  out_.append(name);
  out_.append(layout_ == JsonLayout::pretty ? "\": " : "\":");
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  before_value();
  append_json_string(out_, name);
  out_.append(layout_ == JsonLayout::pretty ? ": " : ":");
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view value) {
  before_value();
  append_json_string(out_, value);
  return *this;
}

JsonWriter& JsonWriter::null() {
  before_value();
  out_.append("null");
  return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
  before_value();
  out_.append(value ? "true" : "false");
  return *this;
}

JsonWriter& JsonWriter::integer(std::int64_t value) {
  before_value();
  append_decimal(out_, value);
  return *this;
}

JsonWriter& JsonWriter::unsigned_integer(std::uint64_t value) {
  before_value();
  append_decimal(out_, value);
  return *this;
}

JsonWriter& JsonWriter::optional_string(const std::optional<std::string>& value) {
  return value ? string(*value) : null();
}

JsonWriter& JsonWriter::optional_integer(const std::optional<std::int32_t>& value) {
  return value ? integer(*value) : null();
}

JsonWriter& JsonWriter::optional_integer(const std::optional<std::int64_t>& value) {
  return value ? integer(*value) : null();
}

// An empty list still writes its brackets, whereas an absent optional writes null.
JsonWriter& JsonWriter::string_list(const std::vector<std::string>& values) {
  begin_array();
  for (const auto& value : values) string(value);
  return end_array();
}

}  // namespace lumevrin::models
