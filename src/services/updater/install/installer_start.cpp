#include "services/updater/install/installer_start.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files/regular_file.hpp"

extern char** environ;

namespace lumevrin::updater {
namespace {

// Only for kernels without close_range: every descriptor number below this is marked instead.
constexpr rlim_t kMostDescriptorsMarked = 65536;

// What the parent works out before forking: the child may only make system calls.
struct ChildPlan {
  int program;
  bool script;
  const char* home;
  int report;
  unsigned descriptor_limit;
  char* const* arguments;
};

// Marks the descriptors from `first` to `last` close-on-exec.
void close_on_exec(unsigned first, unsigned last, unsigned limit) {
  if (first > last) return;
  if (::syscall(SYS_close_range, first, last, CLOSE_RANGE_CLOEXEC) == 0) return;
  for (unsigned fd = first; fd <= last && fd < limit; ++fd) (void)::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
}

[[noreturn]] void fail_in_child(int report, StartFailure::Step step) {
  const StartFailure failure{step, errno};
  (void)!::write(report, &failure, sizeof failure);
  ::_exit(127);
}

// Runs in the forked child: system calls only, as other threads of the parent may have held
// locks at the fork.
[[noreturn]] void become_installer(const ChildPlan& plan) {
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) (void)::sigaction(signal, &defaults, nullptr);
  (void)::setsid();
  if (::chdir(plan.home) != 0) fail_in_child(plan.report, StartFailure::Step::HomeFolder);

  // Everything from the parent goes at the exec, the report pipe included, which tells the
  // parent the exec happened by closing.
  const unsigned kept = static_cast<unsigned>(plan.program);
  if (plan.script && kept >= 3) {
    (void)::fcntl(plan.program, F_SETFD, 0);
    close_on_exec(3, kept - 1, plan.descriptor_limit);
    close_on_exec(kept + 1, ~0U, plan.descriptor_limit);
  } else {
    if (plan.script) (void)::fcntl(plan.program, F_SETFD, 0);
    close_on_exec(3, ~0U, plan.descriptor_limit);
  }
  sigset_t none;
  sigemptyset(&none);
  (void)::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::syscall(SYS_execveat, plan.program, "", plan.arguments, environ, AT_EMPTY_PATH);
  fail_in_child(plan.report, StartFailure::Step::Exec);
}

unsigned descriptor_limit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMostDescriptorsMarked;
  return static_cast<unsigned>(std::min(limit.rlim_cur, kMostDescriptorsMarked));
}

}  // namespace

std::expected<void, StartFailure> start_detached(int program, bool script, const std::filesystem::path& home) {
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return std::unexpected(StartFailure{StartFailure::Step::Fork, errno});
  files::FileDescriptor report_read(pipe_ends[0]);
  files::FileDescriptor report_write(pipe_ends[1]);
  std::string name = "lumevrin-installer";
  char* arguments[] = {name.data(), nullptr};
  const ChildPlan plan{program, script, home.c_str(), report_write.get(), descriptor_limit(), arguments};

  // No handler of this program may run in the child before its dispositions are reset.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t child = ::fork();
  if (child == 0) become_installer(plan);
  const int fork_error = errno;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (child < 0) return std::unexpected(StartFailure{StartFailure::Step::Fork, fork_error});

  report_write = files::FileDescriptor();
  StartFailure failure{};
  ssize_t got = 0;
  do {
    got = ::read(report_read.get(), &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  if (got != sizeof failure) return {};  // closed by the exec: the installer runs
  (void)::waitpid(child, nullptr, 0);
  return std::unexpected(failure);
}

}  // namespace lumevrin::updater
