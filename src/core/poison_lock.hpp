#pragma once

#include <exception>
#include <expected>
#include <mutex>
#include <optional>
#include <utility>
#include "models/expected.hpp"

namespace lumevrin {

// A mutex that owns its value and, like the locks the page's commands rely on, becomes
// poisoned when an exception escapes while it is held. A poisoned lock stays usable; callers
// decide what poisoning means for them (the data commands refuse to touch the database).
template <class T>
class PoisonLock {
 public:
  class Guard {
   public:
    Guard(Guard&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr)), exceptions_(other.exceptions_) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Guard& operator=(Guard&&) = delete;
    ~Guard() {
      if (!owner_) return;
      if (std::uncaught_exceptions() > exceptions_) owner_->poisoned_ = true;
      owner_->mutex_.unlock();
    }
    T& operator*() { return owner_->value_; }
    T* operator->() { return &owner_->value_; }

   private:
    friend class PoisonLock;
    explicit Guard(PoisonLock* owner) : owner_(owner), exceptions_(std::uncaught_exceptions()) {}
    PoisonLock* owner_;
    int exceptions_;
  };

  struct Poisoned {};

  template <class... Args>
  explicit PoisonLock(Args&&... args) : value_(std::forward<Args>(args)...) {}
  PoisonLock(const PoisonLock&) = delete;
  PoisonLock& operator=(const PoisonLock&) = delete;

  // Blocks until the lock is free; a poisoned lock is released again and reported.
  models::Expected<Guard, Poisoned> lock() {
    mutex_.lock();
    if (poisoned_) {
      mutex_.unlock();
      return std::unexpected(Poisoned{});
    }
    return Guard(this);
  }

  // As lock(), without waiting: nothing while another thread holds it or when poisoned.
  std::optional<Guard> try_lock() {
    if (!mutex_.try_lock()) return std::nullopt;
    if (poisoned_) {
      mutex_.unlock();
      return std::nullopt;
    }
    return Guard(this);
  }

 private:
  std::mutex mutex_;
  bool poisoned_ = false;
  T value_;
};

}  // namespace lumevrin
