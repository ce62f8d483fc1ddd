#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "core/app_error.hpp"
#include "core/dispatch/invocation.hpp"
#include "models/json_text.hpp"

namespace lumevrin {

// A result that its body already wrote as JSON.
struct JsonText {
  std::string text;
};

inline std::string reply_json(const std::string& text) { return json_string(text); }
inline std::string reply_json(const JsonText& json) { return json.text; }
inline std::string reply_json(JsonText&& json) { return std::move(json.text); }
inline std::string reply_json(int64_t value) { return std::to_string(value); }
inline std::string reply_json(uint64_t value) { return std::to_string(value); }
template <class T>
std::string reply_json(const std::optional<T>& value);
// Records and lists of records: their own writers, found next to their types.
template <class T>
std::string reply_json(const T& value) {
  return to_json(value);
}
template <class T>
std::string reply_json(const std::optional<T>& value) {
  return value ? reply_json(*value) : std::string("null");
}

// A body's outcome as the page receives it: compact JSON, "null" for no value, or the error's
// JSON string.
template <class T>
Reply to_reply(Result<T>&& result) {
  if (!result) return std::unexpected(result.error().to_json());
  if constexpr (std::is_void_v<T>) {
    return std::string("null");
  } else {
    return reply_json(std::move(*result));
  }
}

}  // namespace lumevrin
