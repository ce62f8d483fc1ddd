#pragma once

#include "models/json_text.hpp"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumevrin::models {

// Compact for command replies; pretty (two-space indent, one member or element per line) for
// the files the program writes.
enum class JsonLayout { compact, pretty };

// Streams JSON into one growing text, member by member; no tree is built. The caller keeps the
// calls well nested (a key before every value inside an object); the writer only lays them out.
class JsonWriter {
 public:
  // `depth` is the nesting level of the first value written, for a value that a pretty file
  // places inside brackets the caller writes itself.
  explicit JsonWriter(JsonLayout layout = JsonLayout::compact, int depth = 0);

  JsonWriter& begin_object();
  JsonWriter& end_object();
  JsonWriter& begin_array();
  JsonWriter& end_array();
  JsonWriter& key(std::string_view name);
  // A member name of the program's own that needs no escape, written without looking for one.
  // Inline, and in the compact layout the comma, the quoted name and the colon in one step: a
  // list writes one for every member of every row.
  JsonWriter& plain_key(std::string_view name) {
    if (layout_ == JsonLayout::pretty || after_key_ || open_has_items_.empty()) {
      return plain_key_in_any_layout(name);
    }
    // Grown first and written in place: bytes put in a buffer on the stack and copied from it
    // as words stall the processor on every key.
    const bool comma = open_has_items_.back();
    open_has_items_.back() = true;
    const std::size_t at = out_.size();
    out_.resize(at + comma + name.size() + 3);
    char* text = out_.data() + at;
    if (comma) *text++ = ',';
    *text++ = '"';
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '"';
    text[name.size() + 1] = ':';
    after_key_ = true;
    return *this;
  }

  JsonWriter& string(std::string_view value);
  // Starts a value that the caller writes itself, straight into the text: a string checked and
  // escaped as it is copied, a list written once and used as is.
  std::string& value_text() {
    before_value();
    return out_;
  }
  JsonWriter& null();
  JsonWriter& boolean(bool value);
  JsonWriter& integer(std::int64_t value);
  JsonWriter& unsigned_integer(std::uint64_t value);

  // None is written as null: every member appears, whatever its value.
  JsonWriter& optional_string(const std::optional<std::string>& value);
  JsonWriter& optional_integer(const std::optional<std::int32_t>& value);
  JsonWriter& optional_integer(const std::optional<std::int64_t>& value);
  JsonWriter& string_list(const std::vector<std::string>& values);

  // Room for a text of about that size, so a long reply is not copied as it grows.
  void reserve(std::size_t bytes) { out_.reserve(bytes); }
  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }
  // Starts a new text in the same room, for a text that leaves in pieces.
  void clear() {
    out_.clear();
    open_has_items_.clear();
    after_key_ = false;
  }

 private:
  JsonWriter& plain_key_in_any_layout(std::string_view name);
  // Writes what separates a value from what came before it: nothing after a key or at the top,
  // else the comma and, in the pretty layout, the line end and indent of the next element.
  void before_value() {
    if (after_key_) {
      after_key_ = false;
      return;
    }
    if (open_has_items_.empty()) return;
    if (open_has_items_.back()) out_.push_back(',');
    open_has_items_.back() = true;
    if (layout_ == JsonLayout::pretty) new_line(base_depth_ + open_has_items_.size());
  }
  void open(char bracket);
  void close(char bracket);
  void new_line(std::size_t depth);

  std::string out_;
  JsonLayout layout_;
  std::size_t base_depth_;
  // One entry per open container: whether it holds an element yet.
  std::vector<char> open_has_items_;
  bool after_key_ = false;
};

// String values use the program's one escape table.
using lumevrin::append_json_string;
using lumevrin::json_string;

// Anything with a `write_json(JsonWriter&, const T&)` found next to its type.
template <class T>
concept WritesJson = requires(JsonWriter& writer, const T& value) { write_json(writer, value); };

template <WritesJson T>
void write_json(JsonWriter& writer, const std::vector<T>& values) {
  writer.begin_array();
  for (const auto& value : values) write_json(writer, value);
  writer.end_array();
}

// The reply of a look-up by id: the record, or null when there is none.
template <WritesJson T>
void write_json(JsonWriter& writer, const std::optional<T>& value) {
  if (value) {
    write_json(writer, *value);
  } else {
    writer.null();
  }
}

// The compact text of a reply: one record, a list of records (`[]` when empty) or an optional one.
template <WritesJson T>
std::string to_json(const T& value) {
  JsonWriter writer;
  write_json(writer, value);
  return writer.take();
}

}  // namespace lumevrin::models
