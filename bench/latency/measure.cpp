/*
 * Times a command through the dispatch side by side with its raw SQLite yardsticks. A traced call
 * first compares the statements of command and floor, an untimed call then warms all of them, and
 * the loop takes one sample of each per round. The command and its yardsticks receive the same
 * call index in a round, so they work on matching arguments. Raw runs take the application's
 * database lock before they touch its connection.
 */
#include "latency/measure.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "latency/statement_trace.hpp"
#include "support/connection_peer.hpp"

namespace lumevrin::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Writes to a volatile count as observable behaviour, so the compiler has to keep the reads that
// produce the yardsticks' byte counts.
volatile std::size_t sink = 0;

double since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its own copy because sorting would otherwise reorder the caller's samples. With five
// samples the median has rank 3, the third smallest, and p95 has rank 5, the largest.
double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Nearest rank: the smallest value with at least `fraction` of the samples at or below it.
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

sqlite3* raw_handle(BenchApp& app) {
  auto db = app.db().lock();
  if (!db) throw std::runtime_error("db lock poisoned");
  return sqlite::ConnectionPeer::handle(**db);
}

std::size_t call_command(BenchApp& app, const Case& measured, const std::string& arguments) {
  Reply reply = app.call(measured.command, arguments);
  if (!reply) throw std::runtime_error(measured.label + " failed: " + reply.error());
  return reply->size();
}

using Yardstick = std::function<std::size_t(sqlite3*, int)>;

// An absent yardstick counts as 0 bytes, which lets the warm-up call both without checking.
std::size_t run_raw(BenchApp& app, const Yardstick& yardstick, int call) {
  if (!yardstick) return 0;
  auto db = app.db().lock();
  if (!db) throw std::runtime_error("db lock poisoned");
  return yardstick(sqlite::ConnectionPeer::handle(**db), call);
}

// The clock starts before the lock is taken, so locking is part of the yardstick's time.
void time_raw(BenchApp& app, const Yardstick& yardstick, int call, Samples& samples) {
  if (!yardstick) return;
  const auto start = Clock::now();
  sink = sink + run_raw(app, yardstick, call);
  samples.milliseconds.push_back(since(start));
}

}  // namespace

double Samples::median() const { return percentile(milliseconds, 0.5); }
double Samples::p95() const { return percentile(milliseconds, 0.95); }

Measurement measure(BenchApp& app, const Case& measured, double budget_seconds) {
  Measurement result;
  int call = 0;
  {
    // The trace ends with this block, which keeps the cost of its callback out of the timed
    // samples.
    StatementTrace trace(raw_handle(app));
    result.reply_bytes = call_command(app, measured, measured.arguments(call));
    // Taking the counts also clears them, so the next take holds the floor's statements alone.
    const auto by_command = trace.take();
    if (measured.floor) {
      sink = sink + run_raw(app, measured.floor, call);
      result.sql_difference = describe_difference(by_command, trace.take());
    }
    ++call;
  }
  // One more untimed call of each, so all start with the same warm cache.
  call_command(app, measured, measured.arguments(call));
  sink = sink + run_raw(app, measured.floor, call) + run_raw(app, measured.reference, call);
  ++call;

  const auto started = Clock::now();
  // Indexes 0 and 1 went to the traced and the warming call; counting on from 2 means that no
  // index is used for two rounds.
  for (int sample = 0; sample < measured.samples; ++sample, ++call) {
    const std::string arguments = measured.arguments(call);
    const auto start = Clock::now();
    call_command(app, measured, arguments);
    result.command.milliseconds.push_back(since(start));
    time_raw(app, measured.floor, call, result.floor);
    time_raw(app, measured.reference, call, result.reference);
    // At least five samples are taken, however small the budget. The budget covers the time of the
    // yardsticks as well as that of the command.
    if (sample >= 4 && std::chrono::duration<double>(Clock::now() - started).count() > budget_seconds) break;
  }
  return result;
}

}  // namespace lumevrin::bench
