// A stand-in ELF installer: writes what it inherited to the file named by
// LUMEVRIN_PROBE_REPORT, and leaves a child behind that outlives it, as a real installer
// starting the new version would.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main() {
  const char* report = std::getenv("LUMEVRIN_PROBE_REPORT");
  if (report == nullptr) return 2;
  std::string lines;
  // Scanned by number, before anything is opened here: /proc may be missing.
  for (int fd = 0; fd < 1024; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) lines += "fd " + std::to_string(fd) + "\n";
  }
  sigset_t blocked;
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_DFL) {
      lines += "disposition " + std::to_string(signal) + "\n";
    }
    if (sigismember(&blocked, signal) == 1) lines += "blocked " + std::to_string(signal) + "\n";
  }
  char folder[4096];
  if (getcwd(folder, sizeof folder) != nullptr) lines += std::string("cwd ") + folder + "\n";

  // Reported once the child runs its own program: until its exec it is a copy of this one.
  int started[2];
  if (pipe2(started, O_CLOEXEC) != 0) return 2;
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(started[1]);
  char ignored;
  while (read(started[0], &ignored, 1) > 0) {
  }
  lines += "child " + std::to_string(child) + "\n";
  const std::string partial = std::string(report) + ".part";
  std::ofstream(partial) << lines;
  std::rename(partial.c_str(), report);
  return 0;
}
