#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lumevrin {

// What a JSON value is, in the words of the reader's mismatch messages:
// `integer `5``, `string "84"`, `floating point `2.0``, `null`, `sequence`, `map`, `boolean `true``.
std::string describe_json_value(const nlohmann::json& value);
// "invalid type: <found>, expected <expected>"
std::string invalid_type(const nlohmann::json& found, std::string_view expected);
// "invalid value: integer `N`, expected <expected>"
std::string invalid_integer_value(const nlohmann::json& found, std::string_view expected);

}  // namespace lumevrin
