/*
 * Converts a comma-separated list of sizes to person counts, and a count back to the short label
 * used in the tables and in the scratch folder's name.
 */
#include "latency/sizes.hpp"

#include <stdexcept>
#include <string>

namespace lumevrin::bench {

std::vector<int> parse_sizes(std::string_view text) {
  std::vector<int> sizes;
  while (!text.empty()) {
    const auto comma = text.find(',');
    std::string item(text.substr(0, comma));
    // Without a comma the rest becomes empty, which ends the loop.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    int multiplier = 1;
    if (!item.empty() && (item.back() == 'k' || item.back() == 'K')) {
      multiplier = 1000;
      item.pop_back();
    }
    std::size_t used = 0;
    const int value = std::stoi(item, &used);
    // std::stoi stops at the first character it cannot use: "10x" gives 10 with 2 of 3 characters
    // used, and is refused here.
    if (used != item.size() || value <= 0) throw std::invalid_argument("not a size: " + item);
    sizes.push_back(value * multiplier);
  }
  return sizes;
}

std::string size_label(int persons) {
  return persons % 1000 == 0 ? std::to_string(persons / 1000) + "k" : std::to_string(persons);
}

}  // namespace lumevrin::bench
