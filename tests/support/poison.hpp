#pragma once

#include "core/poison_lock.hpp"

namespace lumevrin::testing {

// What a command that dies while holding `lock` leaves behind: the lock is taken, an exception
// escapes the holder, and the guard marks the lock poisoned as it is dropped.
template <class T>
void poison(PoisonLock<T>& lock) {
  struct Died {};
  try {
    auto held = lock.lock();
    throw Died{};
  } catch (const Died&) {
  }
}

// Whether the lock refuses to be taken, as every command finds it.
template <class T>
bool is_poisoned(PoisonLock<T>& lock) {
  return !lock.lock().has_value();
}

}  // namespace lumevrin::testing
