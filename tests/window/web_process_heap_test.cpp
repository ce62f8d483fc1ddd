/*
 * Checks how an environment variable is set from the size of the database file and kept from
 * programs launched by the app. Each case puts the variable in a known state, runs the sizing,
 * then reads it twice: from this process's environment and from a launch context. The two differ
 * when the value is the program's own, which launched programs must not inherit; a user's value
 * passes through to both.
 */
#include "window/web_process_heap.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/temp_dir.hpp"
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
  // The value points into the environment array, so it is copied into a string before the array is
  // freed.
  std::optional<std::string> seen = value ? std::optional<std::string>(value) : std::nullopt;
  g_strfreev(environment);
  return seen;
}

TEST(WebProcessHeap, SizedForALargeDatabaseInTheWebProcessOnlyAndNeverOverAUsersValue) {
  testing::TempDir folder;
  const std::filesystem::path small = folder.path() / "small.db";
  const std::filesystem::path large = folder.path() / "large.db";
  const std::filesystem::path missing = folder.path() / "missing.db";
  std::ofstream(small) << "SQLite format 3";
  std::ofstream(large) << "SQLite format 3";
  // 400 << 20 is 419430400 bytes, which puts this file on the large side; the small one keeps its
  // 15 bytes.
  std::filesystem::resize_file(large, 400ull << 20);  // sparse: takes no room
  struct Case {
    const std::filesystem::path& database;
    const char* set_before;
    // Null in either expectation means the variable must be unset, not empty.
    const char* web_process_sees;
    const char* launched_program_sees;
  };
  const Case cases[] = {
      {large, nullptr, "2147483648", nullptr},
      // The program restarted: the value it finds is its own.
      {large, "2147483648", "2147483648", nullptr},
      {large, "4294967296", "4294967296", "4294967296"},
      {small, nullptr, nullptr, nullptr},
      // Restarted on a small database (a backup restored): its own value goes.
      {small, "2147483648", nullptr, nullptr},
      {small, "4294967296", "4294967296", "4294967296"},
      {missing, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.database.filename().string() + " " + (c.set_before ? c.set_before : "unset"));
    // The environment outlives each pass, so every case sets or clears the variable first;
    // otherwise it would start from the previous result.
    if (c.set_before) g_setenv(kVariable, c.set_before, TRUE);
    else g_unsetenv(kVariable);
    size_web_process_heap(c.database);
    EXPECT_STREQ(g_getenv(kVariable), c.web_process_sees);
    EXPECT_EQ(seen_by_launched_program(), c.launched_program_sees ? std::optional<std::string>(c.launched_program_sees)
                                                                    : std::nullopt);
  }
  // Later tests in the same process would otherwise find the last case's variable.
  g_unsetenv(kVariable);
}

}  // namespace
}  // namespace lumevrin::window
