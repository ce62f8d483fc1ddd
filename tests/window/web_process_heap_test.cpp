#include "window/web_process_heap.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "window/gobject_ref.hpp"

namespace lumevrin::window {
namespace {

constexpr const char* kVariable = "JSC_forceRAMSize";

// The variable as a program the desktop opens would see it.
std::optional<std::string> seen_by_launched_program() {
  auto context = GObjectRef<GAppLaunchContext>::adopt(g_app_launch_context_new());
  leave_heap_size_out(context.get());
  gchar** environment = g_app_launch_context_get_environment(context.get());
  const gchar* value = g_environ_getenv(environment, kVariable);
  std::optional<std::string> seen = value ? std::optional<std::string>(value) : std::nullopt;
  g_strfreev(environment);
  return seen;
}

TEST(WebProcessHeap, SizedForTheWebProcessOnlyAndNeverOverAUsersValue) {
  struct Case {
    const char* set_before;
    const char* web_process_sees;
    const char* launched_program_sees;
  };
  const Case cases[] = {
      {nullptr, "2147483648", nullptr},
      // The program restarted: the value it finds is its own.
      {"2147483648", "2147483648", nullptr},
      {"4294967296", "4294967296", "4294967296"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set_before ? c.set_before : "unset");
    if (c.set_before) g_setenv(kVariable, c.set_before, TRUE);
    else g_unsetenv(kVariable);
    size_web_process_heap();
    EXPECT_STREQ(g_getenv(kVariable), c.web_process_sees);
    EXPECT_EQ(seen_by_launched_program(), c.launched_program_sees ? std::optional<std::string>(c.launched_program_sees)
                                                                    : std::nullopt);
  }
  g_unsetenv(kVariable);
}

}  // namespace
}  // namespace lumevrin::window
