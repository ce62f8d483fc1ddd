#include "window/web_process_heap.hpp"

#include <gio/gio.h>

namespace lumevrin::window {
namespace {

constexpr const char* kCollectorMemoryVariable = "JSC_forceRAMSize";
constexpr const char* kCollectorMemoryBytes = "2147483648";
bool sized_here = false;

}  // namespace

// The page holds whole lists: at 100,000 persons, 60 MB of persons and 142 MB of actions as
// JSON, several hundred MiB once parsed. The engine's collector sizes its heap from the
// machine's memory; on a machine of 16 GiB or more it lets the heap grow to several times its
// live size before a full collection. Lists the page has let go (each reload after a change
// replaces one) then pile up: reading the long lists one after the other took the web process
// past 2 GiB (bench/pages/page_bench.js --search-load). Sized as for a 2 GiB machine, the
// collector grows the heap by half while it is under 1 GiB and by a quarter past that, which
// kept the same runs at 1.5 to 1.8 GiB. Small databases, whose heaps stay far below, are not
// affected. The engine reads the figure from the environment; it only steers when the
// collector runs, never caps what the page may hold. A value the user set is kept (the same
// value found after a restart is the one this program set).
void size_web_process_heap() {
  const char* found = g_getenv(kCollectorMemoryVariable);
  sized_here = !found || g_strcmp0(found, kCollectorMemoryBytes) == 0;
  if (sized_here) g_setenv(kCollectorMemoryVariable, kCollectorMemoryBytes, TRUE);
}

void leave_heap_size_out(GAppLaunchContext* context) {
  if (sized_here) g_app_launch_context_unsetenv(context, kCollectorMemoryVariable);
}

}  // namespace lumevrin::window
