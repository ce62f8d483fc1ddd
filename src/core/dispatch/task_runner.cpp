/*
 * Gives each task a thread of its own and keeps the handles for joining.
 */
#include "core/dispatch/task_runner.hpp"

namespace lumevrin {

TaskRunner::~TaskRunner() { join_all(); }

void TaskRunner::spawn(std::function<void()> task) {
  std::lock_guard hold(mutex_);
  threads_.emplace_back(std::move(task));
}

void TaskRunner::join_all() {
  std::vector<std::thread> running;
  {
    std::lock_guard hold(mutex_);
    // Joined outside the lock, so a running task can still call spawn.
    running.swap(threads_);
  }
  for (auto& thread : running) {
    if (thread.joinable()) thread.join();
  }
}

}  // namespace lumevrin
