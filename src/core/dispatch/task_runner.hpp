#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumevrin {

// The async worker pool: each task runs on a thread of its own, with no limit on how many run
// at once (two update checks in a row run side by side). Threads are joined when the runner
// is destroyed, which in the program is at process exit.
class TaskRunner {
 public:
  TaskRunner() = default;
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;
  ~TaskRunner();

  void spawn(std::function<void()> task);
  // Waits for every task started so far (tests).
  void join_all();

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

}  // namespace lumevrin
