#pragma once

#include <vector>

#include "latency/measure.hpp"
#include "support/bench_app.hpp"

namespace lumevrin::bench {

// The measured commands over an opened seeded database, in the order of the table.
std::vector<Case> make_cases(BenchApp& app);

}  // namespace lumevrin::bench
