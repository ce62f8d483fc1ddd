// Starts a window program under the current X display and watches what the X server shows:
// when its window is mapped, when it first shows content (pixels that are not one colour),
// and when that content settles (no change for --settle-ms). Then, once idle, the proportional
// set size (PSS) and the private dirty memory, summed over the program and the processes it
// started.
//
//   lumevrin_startup_probe --program PATH [--runs N] [--settle-ms MS] [--idle-s S] [--data FOLDER]
//
// Each run gets fresh XDG folders; --data copies a configuration folder (a seeded database) in.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Options {
  std::string program;
  int runs = 5;
  int settle_ms = 1500;
  int idle_s = 5;
  std::string data;
  std::string identifier = "com.lumevrin.lumevrin";
};

struct RunFigures {
  double mapped_ms = -1;
  double first_content_ms = -1;
  double settled_ms = -1;
  double pss_mib = -1;
  double private_mib = -1;
};

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The largest viewable top-level window, if any.
std::optional<XWindowAttributes> program_window(Display* display) {
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  std::optional<XWindowAttributes> best;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return best;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if (attributes.map_state != IsViewable || attributes.width < 200 || attributes.height < 200) continue;
    if (!best || attributes.width * attributes.height > best->width * best->height) best = attributes;
  }
  if (children) XFree(children);
  return best;
}

// A hash of what the screen shows over the window, and whether it is more than one colour.
std::pair<std::uint64_t, bool> screen_signature(Display* display, const XWindowAttributes& window) {
  const int screen_width = DisplayWidth(display, DefaultScreen(display));
  const int screen_height = DisplayHeight(display, DefaultScreen(display));
  const int x = std::max(0, window.x), y = std::max(0, window.y);
  const int width = std::min(window.width, screen_width - x), height = std::min(window.height, screen_height - y);
  if (width <= 0 || height <= 0) return {0, false};
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return {0, false};
  std::uint64_t hash = 1469598103934665603ULL;
  const unsigned long first = XGetPixel(image, 0, 0);
  bool varied = false;
  for (int row = 0; row < height; row += 2) {
    for (int column = 0; column < width; column += 2) {
      const unsigned long pixel = XGetPixel(image, column, row);
      varied = varied || pixel != first;
      hash = (hash ^ pixel) * 1099511628211ULL;
    }
  }
  XDestroyImage(image);
  return {hash, varied};
}

std::vector<pid_t> with_descendants(pid_t root) {
  std::vector<pid_t> family{root};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      std::getline(stat, line);
      const auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 2));
      char state;
      pid_t parent;
      rest >> state >> parent;
      const pid_t pid = std::stoi(name);
      if (std::find(family.begin(), family.end(), parent) != family.end() &&
          std::find(family.begin(), family.end(), pid) == family.end()) {
        family.push_back(pid);
        grew = true;
      }
    }
  }
  return family;
}

// PSS shares each library page among every process that maps it, so it drops while other
// programs on the machine run the same engine (by a third here), and a library page only this
// program maps counts as private. The private dirty pages (heaps, buffers, written data) belong
// to the program whatever else runs: the figure to compare settings by on a busy machine.
struct Memory {
  double pss_mib = 0;
  double private_mib = 0;
};

Memory memory_of(const std::vector<pid_t>& pids) {
  long pss = 0, private_kib = 0;
  for (const pid_t pid : pids) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
      if (line.rfind("Pss:", 0) == 0) pss += std::atol(line.c_str() + 4);
      if (line.rfind("Private_Dirty:", 0) == 0) private_kib += std::atol(line.c_str() + 14);
    }
  }
  return {static_cast<double>(pss) / 1024.0, static_cast<double>(private_kib) / 1024.0};
}

RunFigures run_once(Display* display, const Options& options, int run) {
  const fs::path home = fs::temp_directory_path() / ("lumevrin-startup-" + std::to_string(getpid()) + "-" + std::to_string(run));
  fs::remove_all(home);
  fs::create_directories(home / "config");
  fs::create_directories(home / "data");
  fs::create_directories(home / "cache");
  if (!options.data.empty()) fs::copy(options.data, home / "config" / options.identifier, fs::copy_options::recursive);

  RunFigures figures;
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    execl(options.program.c_str(), options.program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::uint64_t last_signature = 0;
  Clock::time_point last_change = start;
  while (ms_since(start) < 30'000) {
    if (waitpid(child, nullptr, WNOHANG) == child) break;
    if (auto window = program_window(display)) {
      if (figures.mapped_ms < 0) figures.mapped_ms = ms_since(start);
      const auto [signature, varied] = screen_signature(display, *window);
      if (varied && figures.first_content_ms < 0) figures.first_content_ms = ms_since(start);
      if (signature != last_signature) {
        last_signature = signature;
        last_change = Clock::now();
        figures.settled_ms = ms_since(start);
      }
      if (figures.first_content_ms >= 0 &&
          std::chrono::duration<double, std::milli>(Clock::now() - last_change).count() >= options.settle_ms) {
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(std::chrono::seconds(options.idle_s));
  const auto family = with_descendants(child);
  const Memory memory = memory_of(family);
  figures.pss_mib = memory.pss_mib;
  figures.private_mib = memory.private_mib;
  for (auto it = family.rbegin(); it != family.rend(); ++it) kill(*it, SIGTERM);
  waitpid(child, nullptr, 0);
  fs::remove_all(home);
  return figures;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--program") options.program = value;
    else if (flag == "--runs") options.runs = std::stoi(value);
    else if (flag == "--settle-ms") options.settle_ms = std::stoi(value);
    else if (flag == "--idle-s") options.idle_s = std::stoi(value);
    else if (flag == "--data") options.data = value;
    else if (flag == "--identifier") options.identifier = value;
  }
  if (options.program.empty()) {
    std::fprintf(stderr, "usage: lumevrin_startup_probe --program PATH [--runs N] [--settle-ms MS] [--idle-s S]\n");
    return 2;
  }
  // A window may go between listing it and asking for its attributes (the engine's helper
  // windows come and go during start-up): such a request fails and the window is passed over.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display (run under xvfb-run)\n");
    return 1;
  }
  std::vector<double> mapped, first, settled, pss, private_mib;
  for (int run = 0; run < options.runs; ++run) {
    const RunFigures figures = run_once(display, options, run);
    std::fprintf(stderr,
                 "  run %d: mapped %.0f ms, first content %.0f ms, settled %.0f ms, idle PSS %.1f MiB, "
                 "private dirty %.1f MiB\n",
                 run, figures.mapped_ms, figures.first_content_ms, figures.settled_ms, figures.pss_mib,
                 figures.private_mib);
    mapped.push_back(figures.mapped_ms);
    first.push_back(figures.first_content_ms);
    settled.push_back(figures.settled_ms);
    pss.push_back(figures.pss_mib);
    private_mib.push_back(figures.private_mib);
  }
  // One machine-readable line: medians.
  std::printf("%.1f %.1f %.1f %.1f %.1f\n", median(mapped), median(first), median(settled), median(pss),
              median(private_mib));
  XCloseDisplay(display);
  return 0;
}
