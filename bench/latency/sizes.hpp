#pragma once

#include <string_view>
#include <vector>

namespace lumevrin::bench {

// "10k,100k" or "10000,100000" to numbers of persons; throws on anything else.
std::vector<int> parse_sizes(std::string_view text);
// 10000 as "10k", 2500 as "2500".
std::string size_label(int persons);

}  // namespace lumevrin::bench
