#include "window/web_process_heap.hpp"

#include <gio/gio.h>

#include <cstdint>
#include <system_error>

namespace lumevrin::window {
namespace {

constexpr const char* kCollectorMemoryVariable = "JSC_forceRAMSize";
constexpr const char* kCollectorMemoryBytes = "2147483648";
// About 70,000 persons with three actions each; 30,000 take 110 MiB, 100,000 take 366 MiB.
constexpr std::uintmax_t kLargeDatabaseBytes = 256ull << 20;
bool sized_here = false;

bool is_large(const std::filesystem::path& database) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(database, error);
  return !error && bytes >= kLargeDatabaseBytes;
}

}  // namespace

// The page holds whole lists: at 100,000 persons, 60 MB of persons and 142 MB of actions as
// JSON, several hundred MiB once parsed. The engine's collector sizes its heap from the
// machine's memory; on a machine of 16 GiB or more it lets the heap grow to several times its
// live size before a full collection. Lists the page has let go (each reload after a change
// replaces one) then pile up: reading the long lists one after the other took the web process
// past 2 GiB (bench/pages/page_bench.js --search-load). Sized as for a 2 GiB machine, the
// collector lets the heap double while under 512 MiB, grow by half up to 1 GiB
// and by a quarter past that, which kept the same runs at 1.7 to 1.8 GiB. It costs smaller
// databases more than it gives them: at 10,000 persons the action list took about a tenth
// longer to reach the page, and at 30,000 a collection fell in the reload after a card is
// dragged on the board (70 ms more), while their lists stay far below 2 GiB. So only a large
// database sizes the heap, as found at start-up (a restart after a restore looks again).
// The engine reads the figure from the environment; it only steers when the
// collector runs, never caps what the page may hold. A value the user set is kept (the same
// value found after a restart is the one this program set).
void size_web_process_heap(const std::filesystem::path& database) {
  const char* found = g_getenv(kCollectorMemoryVariable);
  const bool ours = !found || g_strcmp0(found, kCollectorMemoryBytes) == 0;
  sized_here = ours && is_large(database);
  if (sized_here) g_setenv(kCollectorMemoryVariable, kCollectorMemoryBytes, TRUE);
  // Ours from before a restart, now that the database is small again.
  else if (ours && found) g_unsetenv(kCollectorMemoryVariable);
}

void leave_heap_size_out(GAppLaunchContext* context) {
  if (sized_here) g_app_launch_context_unsetenv(context, kCollectorMemoryVariable);
}

}  // namespace lumevrin::window
