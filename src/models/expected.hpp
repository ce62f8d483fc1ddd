#pragma once

#include <expected>

namespace lumevrin::models {

// std::expected that no caller may drop unread: every fallible step of the program answers one
// (core's Result is the same for AppError). A deliberate discard says so with a `(void)` cast.
template <class T, class E>
class [[nodiscard]] Expected : public std::expected<T, E> {
 public:
  using std::expected<T, E>::expected;
};

}  // namespace lumevrin::models
