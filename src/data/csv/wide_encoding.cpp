#include "data/csv/wide_encoding.hpp"

#include <cstddef>
#include <cstdint>

namespace lumevrin::csv {
namespace {

struct WideEncoding {
  std::string_view name;
  std::string_view byte_order_mark;
  std::size_t unit;
  bool big_endian;
};

using namespace std::string_view_literals;
// UTF-32LE before UTF-16LE: its mark begins with UTF-16LE's.
constexpr WideEncoding kWideEncodings[] = {
    {"UTF-32LE", "\xFF\xFE\0\0"sv, 4, false},
    {"UTF-32BE", "\0\0\xFE\xFF"sv, 4, true},
    {"UTF-16LE", "\xFF\xFE"sv, 2, false},
    {"UTF-16BE", "\xFE\xFF"sv, 2, true},
};

// The unit of `encoding` at `at` in `head`, as the number it encodes.
std::uint32_t unit_at(std::string_view head, std::size_t at, const WideEncoding& encoding) {
  std::uint32_t value = 0;
  for (std::size_t index = 0; index < encoding.unit; ++index) {
    const std::size_t byte = encoding.big_endian ? index : encoding.unit - 1 - index;
    value = value << 8 | static_cast<unsigned char>(head[at + byte]);
  }
  return value;
}

// Whether the whole units of `head` read as text in `encoding`: no unit is U+0000, and the NUL
// bytes stand where an ASCII-rich text puts them. UTF-32 is told by every unit being a code
// point; UTF-16 by the high byte of many units (a comma's, a line end's) being 0, and few low
// ones, or, for a text of long cells in a script beyond Latin (Chinese, Japanese), where few
// units are ASCII, by its line ends: units "\n" or "\r" in this byte order, at least one in 512
// units (a line of up to 255 characters), outnumbering those the other byte order reads
// (U+0A00 and U+0D00, which text hardly uses), and every surrogate in a pair. A UTF-8 file with
// a stray NUL has far too few of either to pass, and so has a file of random bytes (compressed
// data), which also breaks surrogate pairs.
bool reads_as(std::string_view head, const WideEncoding& encoding) {
  const std::size_t units = head.size() / encoding.unit;
  std::size_t high_nuls = 0;
  std::size_t low_nuls = 0;
  std::size_t line_ends = 0;
  std::size_t swapped_line_ends = 0;
  bool paired_surrogates = true;
  bool after_high_surrogate = false;
  for (std::size_t index = 0; index < units; ++index) {
    const std::uint32_t unit = unit_at(head, index * encoding.unit, encoding);
    if (unit == 0 || unit > 0x10FFFF) return false;
    if (unit <= 0xFF) ++high_nuls;
    if ((unit & 0xFF) == 0) ++low_nuls;
    if (unit == '\n' || unit == '\r') ++line_ends;
    if (unit == 0x0A00 || unit == 0x0D00) ++swapped_line_ends;
    const bool low_surrogate = unit >= 0xDC00 && unit <= 0xDFFF;
    if (low_surrogate != after_high_surrogate) paired_surrogates = false;
    after_high_surrogate = unit >= 0xD800 && unit <= 0xDBFF;
  }
  if (units == 0) return false;
  return encoding.unit == 4 || (high_nuls * 8 >= units && low_nuls * 4 <= high_nuls) ||
         (line_ends * 512 >= units && line_ends > swapped_line_ends && paired_surrogates);
}

}  // namespace

std::optional<std::string_view> wide_encoding(std::string_view head) {
  for (const auto& encoding : kWideEncodings) {
    if (head.starts_with(encoding.byte_order_mark)) return encoding.name;
  }
  if (head.find('\0') == std::string_view::npos) return std::nullopt;
  for (const auto& encoding : kWideEncodings) {
    if (reads_as(head, encoding)) return encoding.name;
  }
  return std::nullopt;
}

}  // namespace lumevrin::csv
