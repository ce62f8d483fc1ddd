#pragma once

#include <expected>
#include <string>
#include <system_error>

namespace lumevrin {

// The one error of every command. The variant order is part of the contract with the page:
// each variant but Other prefixes its inner text when shown.
class AppError {
 public:
  enum class Kind { Sqlite, Io, Json, Csv, Updater, Other };

  static AppError sqlite(std::string message) { return {Kind::Sqlite, std::move(message)}; }
  static AppError io(std::string message) { return {Kind::Io, std::move(message)}; }
  static AppError io(const std::error_code& code);
  // Io with the system's text for an errno value, as os_error_text writes it.
  static AppError io_errno(int errno_value);
  static AppError json(std::string message) { return {Kind::Json, std::move(message)}; }
  static AppError csv(std::string message) { return {Kind::Csv, std::move(message)}; }
  static AppError updater(std::string message) { return {Kind::Updater, std::move(message)}; }
  static AppError other(std::string message) { return {Kind::Other, std::move(message)}; }

  Kind kind() const { return kind_; }
  // The inner error's own text, without the variant's prefix.
  const std::string& inner() const { return message_; }
  // What the page and the start-up messages show.
  std::string display() const;
  // The JSON form: one JSON string holding the display text.
  std::string to_json() const;

 private:
  AppError(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}
  Kind kind_;
  std::string message_;
};

// A fallible step's outcome: std::expected with AppError, which no caller may drop unread. A
// deliberate discard says so with a `(void)` cast.
template <class T>
class [[nodiscard]] Result : public std::expected<T, AppError> {
 public:
  using std::expected<T, AppError>::expected;
};
using Status = Result<void>;

// The operating system's message for an error code followed by " (os error N)".
std::string os_error_text(const std::error_code& code);
std::string os_error_text(int errno_value);

inline const char* const kDbLockPoisoned = "db lock poisoned";
inline const char* const kUpdateLockPoisoned = "update lock poisoned";

}  // namespace lumevrin
