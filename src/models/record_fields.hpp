#pragma once

// Writing a record and reading it (or its input) from the argument tree or from the export
// document's text, following its field table (models/fields.hpp). Included by the records' own
// sources only.

#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "models/fields.hpp"
#include "models/input_reader.hpp"
#include "models/json_text_reader.hpp"
#include "models/json_writer.hpp"
#include "models/read_errors.hpp"

namespace lumevrin::models {

// The JSON side of a record's table: every field, with its record member.
template <class Record, class Input, std::size_t N>
constexpr std::array<Field<Record>, N> record_side(const RecordField<Record, Input> (&table)[N]) {
  static_assert(N <= 32);
  std::array<Field<Record>, N> fields{};
  for (std::size_t index = 0; index < N; ++index) {
    fields[index] = {table[index].name, table[index].member, table[index].presence, table[index].max_bytes};
  }
  return fields;
}

// The input's side: the fields the page sends, every one optional.
template <auto& table>
constexpr auto input_side() {
  using Input = typename std::remove_cvref_t<decltype(table[0])>::InputType;
  constexpr std::size_t count = [] {
    std::size_t sent = 0;
    for (const auto& field : table) sent += field.input ? 1 : 0;
    return sent;
  }();
  std::array<Field<Input>, count> fields{};
  std::size_t next = 0;
  for (const auto& field : table) {
    if (field.input) fields[next++] = {field.name, *field.input, Presence::optional, field.max_bytes};
  }
  return fields;
}

namespace detail {

inline void write_value(JsonWriter& writer, const std::string& value) { writer.string(value); }
inline void write_value(JsonWriter& writer, const std::optional<std::string>& value) {
  writer.optional_string(value);
}
inline void write_value(JsonWriter& writer, const std::vector<std::string>& value) {
  writer.string_list(value);
}
inline void write_value(JsonWriter& writer, const std::optional<std::int32_t>& value) {
  writer.optional_integer(value);
}
inline void write_value(JsonWriter& writer, const std::optional<std::int64_t>& value) {
  writer.optional_integer(value);
}

template <class T>
ReadResult<void> store(ReadResult<T>&& read, T& out) {
  if (!read) return std::unexpected(std::move(read.error()));
  out = std::move(*read);
  return {};
}

// `Source` is the argument tree (const nlohmann::json) or the export document's JsonTextReader;
// both offer the same readers by name.
template <class Source>
ReadResult<void> read_value(Source& source, std::string& out) {
  return store(read_text(source), out);
}
template <class Source>
ReadResult<void> read_value(Source& source, std::optional<std::string>& out) {
  return store(read_optional_text(source), out);
}
template <class Source>
ReadResult<void> read_value(Source& source, std::vector<std::string>& out) {
  return store(read_text_list(source), out);
}
template <class Source>
ReadResult<void> read_value(Source& source, std::optional<std::int32_t>& out) {
  return store(read_optional_int32(source), out);
}
template <class Source>
ReadResult<void> read_value(Source& source, std::optional<std::int64_t>& out) {
  return store(read_optional_int64(source), out);
}

inline bool within(const std::string& value, std::size_t limit) { return value.size() <= limit; }
inline bool within(const std::optional<std::string>& value, std::size_t limit) {
  return !value || value->size() <= limit;
}
inline bool within(const std::vector<std::string>& values, std::size_t limit) {
  for (const auto& value : values) {
    if (value.size() > limit) return false;
  }
  return true;
}
template <class Integer>
bool within(const std::optional<Integer>&, std::size_t) {
  return true;
}

// The member just read, against its field's size limit.
template <class Record>
ReadResult<void> check_size(const Record& record, const Field<Record>& field) {
  const bool fits = std::visit([&](auto pointer) { return within(record.*pointer, field.max_bytes); }, field.member);
  if (fits) return {};
  return std::unexpected("`" + std::string(field.name) + "`: " + text_too_long(field.max_bytes));
}

template <class Record>
std::optional<std::size_t> find_field(std::span<const Field<Record>> fields,
                                      std::string_view name) {
  assert(fields.size() <= 32);
  for (std::size_t index = 0; index < fields.size(); ++index) {
    if (fields[index].name == name) return index;
  }
  return std::nullopt;
}

// Required members are checked once the object has closed, in declaration order.
template <class Record>
std::optional<std::string_view> first_missing(std::span<const Field<Record>> fields,
                                              std::uint32_t seen) {
  for (std::size_t index = 0; index < fields.size(); ++index) {
    if (fields[index].presence == Presence::required && !(seen & (1u << index))) {
      return fields[index].name;
    }
  }
  return std::nullopt;
}

}  // namespace detail

template <class Record>
void write_record(JsonWriter& writer, const Record& record, std::span<const Field<Record>> fields) {
  writer.begin_object();
  for (const auto& field : fields) {
    writer.key(field.name);
    std::visit([&](auto member) { detail::write_value(writer, record.*member); }, field.member);
  }
  writer.end_object();
}

// From the argument tree, whose object holds each name once, sorted: so members are visited in
// name order and the first wrong one in that order is the one reported. The array form of a
// record is refused like any other non-object: nothing sends it.
template <class Record>
ReadResult<Record> read_record(const nlohmann::json& value, std::span<const Field<Record>> fields,
                               std::string_view description) {
  if (!value.is_object()) {
    return std::unexpected(invalid_type(describe_json_value(value), description));
  }
  Record record;
  std::uint32_t seen = 0;
  for (auto member = value.begin(); member != value.end(); ++member) {
    const auto index = detail::find_field(fields, member.key());
    if (!index) continue;
    seen |= 1u << *index;
    const nlohmann::json& member_value = *member;
    auto read = std::visit(
        [&](auto pointer) { return detail::read_value(member_value, record.*pointer); },
        fields[*index].member);
    if (read) read = detail::check_size(record, fields[*index]);
    if (!read) return std::unexpected(std::move(read.error()));
  }
  if (const auto missing = detail::first_missing(fields, seen)) {
    return std::unexpected(missing_field(*missing));
  }
  return record;
}

// From the export document's text, members in document order; a member met twice is refused.
template <class Record>
ReadResult<Record> read_record(JsonTextReader& reader, std::span<const Field<Record>> fields,
                               std::string_view description) {
  auto object = reader.begin_object(description);
  if (!object) return std::unexpected(std::move(object.error()));
  Record record;
  std::uint32_t seen = 0;
  std::string name;
  while (true) {
    auto more = reader.next_member(*object, name);
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) break;
    const auto index = detail::find_field(fields, name);
    if (!index) {
      if (auto skipped = reader.skip_value(); !skipped) return std::unexpected(skipped.error());
      continue;
    }
    const std::uint32_t bit = 1u << *index;
    if (seen & bit) {
      return std::unexpected(reader.error_at(object->item_offset, duplicate_field(name)));
    }
    seen |= bit;
    auto read = std::visit(
        [&](auto pointer) { return detail::read_value(reader, record.*pointer); },
        fields[*index].member);
    if (read) read = detail::check_size(record, fields[*index]);
    if (!read) return std::unexpected(std::move(read.error()));
  }
  if (const auto missing = detail::first_missing(fields, seen)) {
    return std::unexpected(reader.error_at(object->item_offset, missing_field(*missing)));
  }
  return record;
}

}  // namespace lumevrin::models
