#pragma once

#include <string>
#include <string_view>

#include "core/rfc3339.hpp"
#include "models/expected.hpp"

namespace lumevrin::updater {

// A release's date-time with the UTC offset the feed gave, kept as written (not converted).
using ReleaseDate = Rfc3339DateTime;

// An RFC 3339 date-time ("2025-11-20T14:05:07.250+01:00"); the error text says what is wrong.
models::Expected<ReleaseDate, std::string> parse_release_date(std::string_view text);

// The status's `pub_date` form: "2025-11-20 14:05:07.25 +01:00:00" (hour without a leading
// zero, the fraction's trailing zeros dropped but one digit kept, the offset with seconds).
std::string format_pub_date(const ReleaseDate& date);

}  // namespace lumevrin::updater
