#pragma once

#include "core/dispatch/command.hpp"
#include "core/dispatch/invocation.hpp"
#include "core/dispatch/task_runner.hpp"

namespace lumevrin {

// The invoke handler: matches a call's name against the command table and answers it.
class Dispatcher {
 public:
  explicit Dispatcher(TaskRunner& tasks) : tasks_(tasks) {}

  // True when the name is one of the program's commands; the call is then answered (later, for
  // an asynchronous one). False leaves the answer ("Command {name} not found") to the bridge.
  bool invoke(Invocation invocation);

 private:
  TaskRunner& tasks_;
};

// The bridge's own answer for a name that is no command.
std::string command_not_found(std::string_view name);

}  // namespace lumevrin
