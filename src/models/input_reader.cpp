/*
 * Turns single values of an already parsed JSON tree into C++ types, handing back either the value
 * or an error text. Each reader looks at the stored type before it touches the data; on a
 * mismatch, describe_json_value names what was found for the invalid_type text. The optional
 * readers settle null first and leave the rest to the strict ones. The errors carry no line or
 * column, since a tree value is all the readers are given.
 */
#include "models/input_reader.hpp"

#include <nlohmann/json.hpp>

#include "models/read_errors.hpp"

namespace lumevrin::models {

namespace {

using Type = nlohmann::json::value_t;

// Reads each number through the pointer type that matches how it is stored, so
// 18446744073709551615 reaches integer_in_range unsigned instead of turning into -1 first. Floats
// land in the default branch with the other wrong types.
ReadResult<std::int64_t> read_integer(const nlohmann::json& value, IntegerKind kind) {
  switch (value.type()) {
    case Type::number_unsigned:
      return integer_in_range(*value.get_ptr<const nlohmann::json::number_unsigned_t*>(), kind);
    case Type::number_integer:
      return integer_in_range(*value.get_ptr<const nlohmann::json::number_integer_t*>(), kind);
    default:
      return std::unexpected(invalid_type(describe_json_value(value), kind.name));
  }
}

template <class Integer>
ReadResult<std::optional<Integer>> read_optional_integer(const nlohmann::json& value,
                                                         IntegerKind kind) {
  if (value.is_null()) return std::nullopt;
  auto integer = read_integer(value, kind);
  if (!integer) return std::unexpected(std::move(integer.error()));
  return static_cast<Integer>(*integer);
}

}  // namespace

std::string describe_json_value(const nlohmann::json& value) {
  switch (value.type()) {
    case Type::null: return std::string(kDescribedNull);
    case Type::boolean: return describe_boolean(*value.get_ptr<const nlohmann::json::boolean_t*>());
    case Type::number_unsigned:
      return describe_unsigned(*value.get_ptr<const nlohmann::json::number_unsigned_t*>());
    case Type::number_integer:
      return describe_integer(*value.get_ptr<const nlohmann::json::number_integer_t*>());
    case Type::number_float:
      return describe_float(*value.get_ptr<const nlohmann::json::number_float_t*>());
    case Type::string: return describe_string(*value.get_ptr<const nlohmann::json::string_t*>());
    case Type::array: return std::string(kDescribedArray);
    case Type::object: return std::string(kDescribedObject);
    case Type::binary: return "byte array";
    case Type::discarded: break;
  }
  return "discarded value";
}

ReadResult<std::string> read_text(const nlohmann::json& value) {
  // get_ptr gives null, not an exception, when the value is not a string.
  if (const auto* text = value.get_ptr<const nlohmann::json::string_t*>()) return *text;
  return std::unexpected(invalid_type(describe_json_value(value), kExpectedText));
}

ReadResult<std::optional<std::string>> read_optional_text(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  return read_text(value);
}

ReadResult<std::vector<std::string>> read_text_list(const nlohmann::json& value) {
  if (!value.is_array()) {
    return std::unexpected(invalid_type(describe_json_value(value), kExpectedList));
  }
  std::vector<std::string> texts;
  texts.reserve(value.size());
  for (const auto& element : value) {
    auto text = read_text(element);
    // The first bad element ends the read, and the texts gathered so far are dropped.
    if (!text) return std::unexpected(std::move(text.error()));
    texts.push_back(std::move(*text));
  }
  return texts;
}

ReadResult<std::optional<std::int32_t>> read_optional_int32(const nlohmann::json& value) {
  return read_optional_integer<std::int32_t>(value, kInt32);
}

ReadResult<std::optional<std::int64_t>> read_optional_int64(const nlohmann::json& value) {
  return read_optional_integer<std::int64_t>(value, kInt64);
}

}  // namespace lumevrin::models
