#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include "models/expected.hpp"

namespace lumevrin {

// Where UTF-8 validation failed: the offset of the first bad sequence and its length in bytes
// (0 when the text ends inside a sequence).
struct Utf8Fault {
  std::size_t valid_up_to;
  std::size_t error_length;
};

std::optional<Utf8Fault> find_utf8_fault(std::string_view bytes);
// The width of the well-formed sequence whose first byte, at `at`, is 0x80 or above; or the fault
// there. The ranges leave out overlongs, surrogates and anything above U+10FFFF.
models::Expected<std::size_t, Utf8Fault> utf8_sequence_width(std::string_view bytes, std::size_t at);
inline bool is_valid_utf8(std::string_view bytes) { return !find_utf8_fault(bytes); }
// "invalid utf-8 sequence of 1 bytes from index 5" / "incomplete utf-8 byte sequence from index 5"
std::string describe_utf8_fault(const Utf8Fault& fault);

// Cuts Unicode white space (the White_Space property) from both ends of UTF-8 text; a text of
// white space alone comes out empty.
std::string_view trim_white_space(std::string_view text);

}  // namespace lumevrin
