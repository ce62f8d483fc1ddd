#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace lumevrin {

using SystemTime = std::chrono::system_clock::time_point;

// The program's clock; tests replace it to pin "now".
SystemTime now();
void set_clock_for_testing(std::function<SystemTime()> clock);
void reset_clock_for_testing();

// RFC 3339 in UTC with +00:00, the fraction written only when not zero (3, 6 or 9 digits).
std::string format_timestamp(SystemTime time);
inline std::string now_timestamp() { return format_timestamp(now()); }

// A random version-4 UUID in its 36-character lower-case form.
std::string new_id();

}  // namespace lumevrin
