#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lumevrin {

// Where UTF-8 validation failed: the offset of the first bad sequence and its length in bytes
// (0 when the text ends inside a sequence).
struct Utf8Fault {
  std::size_t valid_up_to;
  std::size_t error_length;
};

std::optional<Utf8Fault> find_utf8_fault(std::string_view bytes);
inline bool is_valid_utf8(std::string_view bytes) { return !find_utf8_fault(bytes); }
// "invalid utf-8 sequence of 1 bytes from index 5" / "incomplete utf-8 byte sequence from index 5"
std::string describe_utf8_fault(const Utf8Fault& fault);

}  // namespace lumevrin
