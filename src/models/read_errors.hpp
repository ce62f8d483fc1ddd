#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "models/expected.hpp"

// The texts of the record readers, in the wording the page and the import report show: what was
// found and what was expected ("invalid type: null, expected a string").
namespace lumevrin::models {

// A value read, or the reader's error text.
template <class T>
using ReadResult = Expected<T, std::string>;

inline constexpr std::string_view kExpectedText = "a string";
inline constexpr std::string_view kExpectedList = "a sequence";

// An integer member's type as the texts name it, with its range.
struct IntegerKind {
  std::string_view name;
  std::int64_t min;
  std::int64_t max;
};

inline constexpr IntegerKind kInt32{"i32", INT32_MIN, INT32_MAX};
inline constexpr IntegerKind kInt64{"i64", INT64_MIN, INT64_MAX};
inline constexpr IntegerKind kUint32{"u32", 0, UINT32_MAX};

// Descriptions of a value that was found.
std::string describe_boolean(bool value);
std::string describe_integer(std::int64_t value);
std::string describe_unsigned(std::uint64_t value);
std::string describe_float(double value);
std::string describe_string(std::string_view value);
inline constexpr std::string_view kDescribedNull = "null";
inline constexpr std::string_view kDescribedArray = "sequence";
inline constexpr std::string_view kDescribedObject = "map";

std::string invalid_type(std::string_view found, std::string_view expected);
std::string invalid_value(std::string_view found, std::string_view expected);
std::string missing_field(std::string_view name);
std::string duplicate_field(std::string_view name);

// The integer if `kind` holds it, else the invalid-value text. A JSON reader hands over a
// non-negative number as unsigned and a negative one as signed.
ReadResult<std::int64_t> integer_in_range(std::uint64_t value, IntegerKind kind);
ReadResult<std::int64_t> integer_in_range(std::int64_t value, IntegerKind kind);

}  // namespace lumevrin::models
