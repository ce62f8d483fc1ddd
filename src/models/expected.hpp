#pragma once

#include <concepts>
#include <expected>

namespace lumevrin::models {

// std::expected that no caller may drop unread: every fallible step of the program answers one
// (core's Result is the same for AppError). A deliberate discard says so with a `(void)` cast.
template <class T, class E>
class [[nodiscard]] Expected : public std::expected<T, E> {
  using Base = std::expected<T, E>;

 public:
  using Base::expected;

  // g++ 12's std::expected takes any right-hand side it cannot place as a plain value, a derived
  // expected included, and then fails to compile its own comparison. These match exactly first:
  // the operands of the first are both deduced, so neither side is converted to reach it.
  template <class Left, class Right>
    requires std::same_as<Left, Expected> && std::same_as<Right, Expected>
  friend bool operator==(const Left& left, const Right& right) {
    return static_cast<const Base&>(left) == static_cast<const Base&>(right);
  }
  friend bool operator==(const Expected& left, const Base& right) { return static_cast<const Base&>(left) == right; }
  template <class G>
  friend bool operator==(const Expected& left, const std::unexpected<G>& right) {
    return static_cast<const Base&>(left) == right;
  }
};

}  // namespace lumevrin::models
