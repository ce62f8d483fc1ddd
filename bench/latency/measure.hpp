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
  // The floor of the i-th call, on the program's connection, under its lock: the command's own
  // statements. None where the statements depend on what the rows hold (the search).
  std::function<std::size_t(sqlite3*, int)> floor;
  // The record-by-record statements the command replaces, measured the same way; none where
  // the command kept its statements.
  std::function<std::size_t(sqlite3*, int)> reference;
  int samples = 200;
  // Targets, when not zero: the command's median at most this many times the floor's, or the
  // reference's.
  double floor_target = 0;
  double reference_target = 0;
  // The search at 100k persons: p50 at most 10 ms, p95 at most 50 ms.
  bool latency_target = false;
};

struct Samples {
  std::vector<double> milliseconds;
  double median() const;
  double p95() const;
};

struct Measurement {
  Samples command;
  Samples floor;
  Samples reference;
  std::size_t reply_bytes = 0;
  // Empty when the command and its floor ran the same statements the same number of times.
  std::string sql_difference;
};

// Checks the floor against the command with a statement trace, warms all three, then times them
// alternately, call by call, until the samples are taken or the time budget is spent.
Measurement measure(BenchApp& app, const Case& measured, double budget_seconds);

}  // namespace lumevrin::bench
