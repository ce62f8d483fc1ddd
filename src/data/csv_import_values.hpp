#pragma once

#include "core/text_case.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/csv/csv_reader.hpp"

namespace lumevrin::data {

// "", "-" or "—" once trimmed: what a spreadsheet writes for "no value".
bool is_empty_cell(std::string_view text);

// The trimmed cell at `position`; none when the record is shorter or the cell is empty.
std::optional<std::string> optional_text_cell(const csv::CsvRecord& record, std::size_t position);

// An optional sign and decimal digits, nothing else, within 64 bits; anything else is none.
std::optional<std::int64_t> parse_optional_int(std::string_view cell);

// Day-first dates ("25/12/2024", "05-03-2024") become YYYY-MM-DD; any other text is kept as
// written. The parts are not checked for digits or ranges.
std::optional<std::string> parse_optional_date(std::string_view cell);

using lumevrin::lower_case;

}  // namespace lumevrin::data
