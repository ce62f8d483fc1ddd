#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/dispatch/command.hpp"
#include "core/dispatch/invocation.hpp"
#include "core/dispatch/task_runner.hpp"

namespace lumevrin {

// A set of commands found by name. The program's own table is put together above the feature
// layers (app/command_table.hpp); tests build small ones. Where two entries share a name, the
// first is the one found.
class CommandTable {
 public:
  explicit CommandTable(std::vector<CommandEntry> entries);
  // Not copied: the index points into the entries. An asynchronous call holds its entry while
  // it runs, so a table outlives the task runners of its dispatchers.
  CommandTable(const CommandTable&) = delete;
  CommandTable& operator=(const CommandTable&) = delete;

  const CommandEntry* find(std::string_view name) const;

 private:
  std::vector<CommandEntry> entries_;
  std::unordered_map<std::string_view, const CommandEntry*> by_name_;
};

// The invoke handler: matches a call's name against the table it was given and answers it.
class Dispatcher {
 public:
  Dispatcher(const CommandTable& table, TaskRunner& tasks) : table_(table), tasks_(tasks) {}

  // True when the name is one of the table's commands; the call is then answered (later, for
  // an asynchronous one). False leaves the answer ("Command {name} not found") to the bridge.
  bool invoke(Invocation invocation);

 private:
  const CommandTable& table_;
  TaskRunner& tasks_;
};

// The bridge's own answer for a name that is no command.
std::string command_not_found(std::string_view name);

}  // namespace lumevrin
