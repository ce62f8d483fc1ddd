/*
 * Counts the statements started on a connection through SQLite's trace callback and compares two
 * such counts. The key is the SQL text with its placeholders unexpanded, so runs with different
 * bound values share an entry.
 */
#include "latency/statement_trace.hpp"

#include <set>
#include <utility>

namespace lumevrin::bench {

// SQLite keeps this object's address for the callback, so the object must stay where it is while
// the trace is on.
StatementTrace::StatementTrace(sqlite3* db) : db_(db) { sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, on_event, this); }

// An empty event mask removes the callback; otherwise the connection would go on calling into a
// destroyed object.
StatementTrace::~StatementTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }

std::map<std::string, int> StatementTrace::take() { return std::exchange(runs_, {}); }

int StatementTrace::on_event(unsigned kind, void* self, void*, void* sql) {
  if (kind != SQLITE_TRACE_STMT) return 0;
  std::string text = static_cast<const char*>(sql);
  // Trigger programs report themselves as comments; they follow from the statement that fired them.
  if (text.starts_with("--")) return 0;
  ++static_cast<StatementTrace*>(self)->runs_[std::move(text)];
  return 0;
}

std::string describe_difference(const std::map<std::string, int>& command, const std::map<std::string, int>& floor) {
  // The union of both sides is needed so that a statement run by only one of them is listed, with
  // 0x for the other.
  std::set<std::string> texts;
  for (const auto& [text, count] : command) texts.insert(text);
  for (const auto& [text, count] : floor) texts.insert(text);
  std::string difference;
  for (const auto& text : texts) {
    const int by_command = command.contains(text) ? command.at(text) : 0;
    const int by_floor = floor.contains(text) ? floor.at(text) : 0;
    if (by_command == by_floor) continue;
    difference += "    command " + std::to_string(by_command) + "x, floor " + std::to_string(by_floor) + "x: " +
                  text.substr(0, 100) + "\n";
  }
  return difference;
}

}  // namespace lumevrin::bench
