/*
 * Turns raw CSV cell text into the values an import stores: optional text, 64-bit integers and
 * dates. The public functions trim first, and the text and date readers share one test for an
 * empty cell, so a lone dash counts as no value in both. Date parsing tries its shapes in a fixed
 * order and falls back to the trimmed text, so an unfamiliar date is kept rather than lost.
 */
#include "data/csv_import_values.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <charconv>
#include <vector>

#include "core/utf8.hpp"

namespace lumevrin::data {
namespace {

constexpr std::string_view kEmDash = "\u2014";

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
std::size_t count_characters(std::string_view text) {
  std::size_t count = 0;
  for (const char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

std::optional<char32_t> character_at(std::string_view text, std::size_t wanted) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t offset = 0;
  for (std::size_t index = 0; offset < length; ++index) {
    UChar32 code_point;
    U8_NEXT(bytes, offset, length, code_point);
    if (index == wanted) return static_cast<char32_t>(code_point);
  }
  return std::nullopt;
}

// Splits at every `separator` into at most `limit` parts, the last one keeping the rest.
std::vector<std::string_view> split(std::string_view text, char separator, std::size_t limit) {
  std::vector<std::string_view> parts;
  // Stops one part short of the limit, so with 3 the text "05-03-2024-x" ends in the part
  // "2024-x".
  while (parts.size() + 1 < limit) {
    const auto found = text.find(separator);
    if (found == std::string_view::npos) break;
    parts.push_back(text.substr(0, found));
    text.remove_prefix(found + 1);
  }
  parts.push_back(text);
  return parts;
}

// Pads by characters, not bytes: "3" becomes "03", an empty part "00", and a longer one stays as
// it is.
std::string pad_to_two(std::string_view part) {
  const std::size_t characters = count_characters(part);
  return std::string(characters < 2 ? 2 - characters : 0, '0') + std::string(part);
}

// Day, month, year as YYYY-MM-DD; a year part with a time after it keeps its first four bytes.
std::string day_first_date(std::string_view day, std::string_view month, std::string_view year) {
  // "2024 10:30" is cut to "2024"; where byte 4 would fall inside a multi-byte character the year
  // stays whole, since cutting there would leave broken UTF-8.
  const bool cut_is_a_character_boundary = year.size() > 4 && (static_cast<unsigned char>(year[4]) & 0xC0) != 0x80;
  if (cut_is_a_character_boundary) year = year.substr(0, 4);
  return std::string(year) + "-" + pad_to_two(month) + "-" + pad_to_two(day);
}

}  // namespace

bool is_empty_cell(std::string_view text) {
  const auto trimmed = trim_white_space(text);
  return trimmed.empty() || trimmed == "-" || trimmed == kEmDash;
}

std::optional<std::string> optional_text_cell(const csv::CsvRecord& record, std::size_t position) {
  if (position >= record.size() || is_empty_cell(record[position])) return std::nullopt;
  return std::string(trim_white_space(record[position]));
}

std::optional<std::int64_t> parse_optional_int(std::string_view cell) {
  auto digits = trim_white_space(cell);
  // from_chars takes a minus sign but no plus sign; one sign of either kind may stand before
  // the first digit.
  const bool plus = digits.starts_with('+');
  if (plus) digits.remove_prefix(1);
  const std::size_t first_digit = !plus && digits.starts_with('-') ? 1 : 0;
  // After a plus sign no minus is accepted, so "+-5" ends here, as do a lone sign and an empty
  // cell.
  if (digits.size() <= first_digit || digits[first_digit] < '0' || digits[first_digit] > '9') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Overflow sets the error, and trailing text as in "12a" leaves `end` short of the cell's end.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<std::string> parse_optional_date(std::string_view cell) {
  const auto text = trim_white_space(cell);
  if (is_empty_cell(text)) return std::nullopt;
  // Already year-first, as in "2024-12-25"; "25/12/2024" is also ten bytes but has '1' at index 4
  // and goes on.
  if (text.size() == 10 && character_at(text, 4) == U'-') return std::string(text);
  if (auto parts = split(text, '/', 3); parts.size() == 3) {
    return day_first_date(trim_white_space(parts[0]), trim_white_space(parts[1]),
                          trim_white_space(parts[2]));
  }
  // The two-byte first part tells day-first from year-first: "2024-1-5" splits into three as well,
  // but is kept as written.
  if (auto parts = split(text, '-', 3); parts.size() == 3 && parts[0].size() == 2) {
    return day_first_date(parts[0], parts[1], parts[2]);
  }
  return std::string(text);
}

}  // namespace lumevrin::data
