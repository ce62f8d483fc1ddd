#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/read_errors.hpp"

// Readers of single values from a command's argument tree. They switch on the JSON type and
// never throw; the error is the reader's text ("invalid type: null, expected a string").
namespace lumevrin::models {

// What a value is, as the error texts name it: "null", "integer `5`", "string \"x\"", "map".
std::string describe_json_value(const nlohmann::json& value);

ReadResult<std::string> read_text(const nlohmann::json& value);
// Null gives none; an empty string is a text.
ReadResult<std::optional<std::string>> read_optional_text(const nlohmann::json& value);
ReadResult<std::vector<std::string>> read_text_list(const nlohmann::json& value);

// Null gives none; else a number written without fraction or exponent, within the type's range.
// 2.0 and 1e0 are refused as floating point even though their value is whole.
ReadResult<std::optional<std::int32_t>> read_optional_int32(const nlohmann::json& value);
ReadResult<std::optional<std::int64_t>> read_optional_int64(const nlohmann::json& value);

}  // namespace lumevrin::models
