#include "window/web_process_heap.hpp"

#include <gio/gio.h>

#include <cstdint>
#include <system_error>

namespace lumevrin::window {
namespace {

constexpr const char* kCollectorMemoryVariable = "JSC_forceRAMSize";
constexpr const char* kCollectorMemoryBytes = "2147483648";
// Between the 10k and the 30k seeded networks (bench/README.md).
constexpr std::uintmax_t kLargeDatabaseBytes = 64ull << 20;
bool sized_here = false;

bool is_large(const std::filesystem::path& database) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(database, error);
  return !error && bytes >= kLargeDatabaseBytes;
}

}  // namespace

// The page holds whole lists, several hundred MiB once parsed on a large database. The engine's
// collector sizes its heap from the machine's memory; on a machine of 16 GiB or more it lets
// the heap grow to several times its live size before a full collection, and the lists the page
// has let go (each reload after a change replaces one) pile up. Sized as for a 2 GiB machine,
// the collector runs sooner. Smaller databases lose more than they gain by it (lists reach the
// page later, collections fall in reloads), so only a large database sizes the heap, as found
// at start-up (a restart after a restore looks again). bench/README.md has the figures.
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
