#pragma once

#include <sqlite3.h>

#include <map>
#include <string>

namespace lumevrin::bench {

// Which statements ran on a connection, and how often, while the trace is alive: how the
// benchmark shows that a floor runs the same SQL as its command.
class StatementTrace {
 public:
  explicit StatementTrace(sqlite3* db);
  StatementTrace(const StatementTrace&) = delete;
  StatementTrace& operator=(const StatementTrace&) = delete;
  ~StatementTrace();

  // The statements seen since the last take, by text, with their run counts.
  std::map<std::string, int> take();

 private:
  static int on_event(unsigned kind, void* self, void* statement, void* sql);
  sqlite3* db_;
  std::map<std::string, int> runs_;
};

// The differences between two traces, one line each; empty when they are the same.
std::string describe_difference(const std::map<std::string, int>& command, const std::map<std::string, int>& floor);

}  // namespace lumevrin::bench
