/*
 * Puts a JSON value into words for error messages. Scalars are shown with their value, arrays and
 * objects only by kind, and the two message builders add what was expected.
 */
#include "core/dispatch/json_describe.hpp"

#include <cmath>
#include <charconv>

#include "core/json_text.hpp"

namespace lumevrin {
namespace {

std::string format_float(double value) {
  // These are answered first because the ".0" rule below would turn "inf" into "inf.0".
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[64];
  const auto format = std::fabs(value) < 1e16 ? std::chars_format::fixed : std::chars_format::scientific;
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  std::string text(buffer, written.ptr);
  // Marks a whole number as floating point: 3.0 is written as "3" and becomes "3.0", while 1e16 is
  // already "1e+16" and stays.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string describe_json_value(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null: return "null";
    case Type::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Type::number_integer: return "integer `" + std::to_string(value.get<int64_t>()) + "`";
    // Read as unsigned, because a value above the signed range, such as 18446744073709551615,
    // would otherwise show as -1.
    case Type::number_unsigned: return "integer `" + std::to_string(value.get<uint64_t>()) + "`";
    case Type::number_float: return "floating point `" + format_float(value.get<double>()) + "`";
    // json_string supplies the quotes and escapes, so no backticks are added.
    case Type::string: return "string " + json_string(value.get_ref<const std::string&>());
    case Type::array: return "sequence";
    case Type::object: return "map";
    default: return "value";
  }
}

std::string invalid_type(const nlohmann::json& found, std::string_view expected) {
  return "invalid type: " + describe_json_value(found) + ", expected " + std::string(expected);
}

std::string invalid_integer_value(const nlohmann::json& found, std::string_view expected) {
  return "invalid value: " + describe_json_value(found) + ", expected " + std::string(expected);
}

}  // namespace lumevrin
