#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/utf8.hpp"

namespace lumevrin {

// Appends `text` as append_json_string does while checking, in the same pass, that it is UTF-8.
// List replies write megabytes of column text: one pass over it in place of two (check, then
// escape) is a good part of what they cost above reading the rows.
//
// On a fault, answers what find_utf8_fault answers for `text`; `out` then holds part of the
// string and is for the caller to drop.
std::optional<Utf8Fault> append_checked_json_string(std::string& out, std::string_view text);

}  // namespace lumevrin
