#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "support/bench_app.hpp"

namespace lumevrin::bench {

// One line of the table: a command called through the dispatch, and its floor.
struct Case {
  std::string label;
  std::string command;
  // The JSON text of the arguments of the i-th call (built before the clock starts).
  std::function<std::string(int)> arguments;
  // The floor of the i-th call, on the program's connection, under its lock.
  std::function<std::size_t(sqlite3*, int)> floor;
  int samples = 200;
  // Lists, get and search are held to 1.5 times their floor.
  bool ratio_target = false;
};

struct Samples {
  std::vector<double> milliseconds;
  double median() const;
  double p95() const;
};

struct Measurement {
  Samples command;
  Samples floor;
  std::size_t reply_bytes = 0;
  // Empty when the command and its floor ran the same statements the same number of times.
  std::string sql_difference;
};

// Checks the floor against the command with a statement trace, warms both, then times them
// alternately, call by call, until the samples are taken or the time budget is spent.
Measurement measure(BenchApp& app, const Case& measured, double budget_seconds);

}  // namespace lumevrin::bench
