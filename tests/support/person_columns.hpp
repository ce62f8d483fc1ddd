#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/fields.hpp"

namespace lumevrin::testing {

// The other e-mails as the program reads their column (any list kept in one column reads so).
inline std::vector<std::string> other_emails_from_column(const std::optional<std::string>& column) {
  return models::text_list_from_column(column);
}

}  // namespace lumevrin::testing
