#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include "models/expected.hpp"

namespace lumevrin {

// Parses one JSON document. The error text is a short reason followed by
// " at line L column C". A leading byte-order mark is refused, as is anything after the value.
models::Expected<nlohmann::json, std::string> parse_json_document(std::string_view text);

}  // namespace lumevrin
