/*
 * Builds the error texts shown to users, adding the variant's prefix only on display so that the
 * stored message stays bare.
 */
#include "core/app_error.hpp"

#include <cstring>

#include "models/json_text.hpp"

namespace lumevrin {

// Copies strerror's text at once, as a later call may overwrite its buffer.
std::string os_error_text(int errno_value) {
  return std::string(std::strerror(errno_value)) + " (os error " + std::to_string(errno_value) + ")";
}

std::string os_error_text(const std::error_code& code) {
  // Only these two categories carry system error numbers; another category's value would pick an
  // unrelated strerror text, so it keeps its own message, without a number.
  if (code.category() == std::generic_category() || code.category() == std::system_category()) {
    return os_error_text(code.value());
  }
  return code.message();
}

AppError AppError::io(const std::error_code& code) { return io(os_error_text(code)); }

AppError AppError::io_errno(int errno_value) { return io(os_error_text(errno_value)); }

std::string AppError::display() const {
  switch (kind_) {
    case Kind::Sqlite: return "sqlite: " + message_;
    case Kind::Io: return "io: " + message_;
    case Kind::Json: return "json: " + message_;
    case Kind::Csv: return "csv: " + message_;
    case Kind::Updater: return "updater: " + message_;
    case Kind::Other: return message_;
  }
  return message_;
}

std::string AppError::to_json() const { return json_string(display()); }

}  // namespace lumevrin
