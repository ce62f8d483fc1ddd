#pragma once

#include <string>
#include <string_view>

namespace lumevrin {

// Appends `text` as a JSON string with the program's escape table: the short escapes for
// quote, backslash, \b \t \n \f \r, \u00xx (lower-case hex) for the other control bytes, and
// every other byte copied unchanged (no \u escapes for non-ASCII, no escaped solidus).
void append_json_string(std::string& out, std::string_view text);
std::string json_string(std::string_view text);
// Whether `json` is a list of texts exactly as append_json_string and a compact writer give it
// (`[]`, `["a","b"]`: no whitespace, nothing escaped), so that reading it and writing the texts
// again gives the same bytes. The caller checks that it is UTF-8.
bool is_compact_text_list(std::string_view json);
// The escape of one byte that needs one (a control byte, the quotation mark, the backslash).
void append_json_escape(std::string& out, unsigned char byte);

}  // namespace lumevrin
