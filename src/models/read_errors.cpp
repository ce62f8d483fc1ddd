/*
 * Builds the error texts of the record readers and checks integers against a member's range. A
 * describe function words the value found, and invalid_type or invalid_value joins that to what
 * was expected.
 */
#include "models/read_errors.hpp"

#include <charconv>

#include "models/json_writer.hpp"

namespace lumevrin::models {

namespace {

template <class Number>
std::string decimal(Number value) {
  // Enough for the longest 64-bit integer (20 characters) and the longest shortest-form double
  // (24), so the result's error code needs no check.
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  // to_chars writes no terminating null; the end pointer gives the length.
  return std::string(digits, result.ptr);
}

std::string quoted_in_grave_accents(std::string_view prefix, std::string_view text) {
  std::string message(prefix);
  message.push_back('`');
  message.append(text);
  message.push_back('`');
  return message;
}

}  // namespace

std::string describe_boolean(bool value) {
  return quoted_in_grave_accents("boolean ", value ? "true" : "false");
}

std::string describe_integer(std::int64_t value) {
  return quoted_in_grave_accents("integer ", decimal(value));
}

std::string describe_unsigned(std::uint64_t value) {
  return quoted_in_grave_accents("integer ", decimal(value));
}

std::string describe_float(double value) {
  // The search for `n` leaves "nan" and "inf" as they are, and `e` does the same for "1e+300".
  std::string digits = decimal(value);
  // A whole value keeps a visible fraction so that "2.0" does not read as the integer 2.
  if (digits.find_first_of(".eEn") == std::string::npos) digits.append(".0");
  return quoted_in_grave_accents("floating point ", digits);
}

std::string describe_string(std::string_view value) {
  std::string description = "string ";
  append_json_string(description, value);
  return description;
}

std::string invalid_type(std::string_view found, std::string_view expected) {
  std::string message = "invalid type: ";
  message.append(found).append(", expected ").append(expected);
  return message;
}

std::string invalid_value(std::string_view found, std::string_view expected) {
  std::string message = "invalid value: ";
  message.append(found).append(", expected ").append(expected);
  return message;
}

std::string missing_field(std::string_view name) {
  return quoted_in_grave_accents("missing field ", name);
}

std::string duplicate_field(std::string_view name) {
  return quoted_in_grave_accents("duplicate field ", name);
}

// The limit is cast, not the value: 2^63 cast to signed would turn negative and pass. No lower
// check is needed while a kind's minimum is zero or less.
ReadResult<std::int64_t> integer_in_range(std::uint64_t value, IntegerKind kind) {
  if (value > static_cast<std::uint64_t>(kind.max)) {
    return std::unexpected(invalid_value(describe_unsigned(value), kind.name));
  }
  return static_cast<std::int64_t>(value);
}

// For kUint32, -1 gives "invalid value: integer `-1`, expected u32".
ReadResult<std::int64_t> integer_in_range(std::int64_t value, IntegerKind kind) {
  if (value < kind.min || value > kind.max) {
    return std::unexpected(invalid_value(describe_integer(value), kind.name));
  }
  return value;
}

}  // namespace lumevrin::models
