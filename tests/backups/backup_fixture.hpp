#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "core/files/regular_file.hpp"
#include "core/sqlite/statement_helpers.hpp"
#include "data/backups.hpp"
#include "data/legacy_backups.hpp"
#include "support/file_bytes.hpp"
#include "support/test_app.hpp"

namespace lumevrin::testing {

// 2025-01-14T07:30:05Z, which is 09:30:05 in the fixture's time zone.
inline constexpr std::time_t kPinnedTime = 1736839805;
inline constexpr const char* kPinnedName = "lumevrin-20250114-093005.db";

// Names and times are local: a zone two hours east of UTC shows any mix-up with UTC.
class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "XST-2", 1);
    tzset();
    pin_clock(kPinnedTime);
  }
  void TearDown() override { reset_clock_for_testing(); }

  static void pin_clock(std::time_t time) {
    set_clock_for_testing([time] { return std::chrono::system_clock::from_time_t(time); });
  }

  // The setup step's start-up path: the data path, then both backup calls with their results
  // dropped. (setup_app itself also spawns the update check, which reaches the network.)
  AppState& start() {
    AppState& state = app.open();
    (void)data::migrate_legacy_backups(app, state);
    (void)data::run_backup(state);
    return state;
  }
  // Ends the running program's state, as closing the window does, and starts again.
  AppState& restart() {
    app.manage(nullptr);
    return start();
  }

  std::filesystem::path backups() { return app.state()->db_path.parent_path() / "backups"; }

  TestApp app;
};

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void set_modified(const std::filesystem::path& path, std::time_t time) {
  const timespec times[2] = {{time, 0}, {time, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// The entries of a folder, sorted; none when it does not exist.
inline std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline void execute(sqlite::Connection& connection, const std::string& sql) {
  auto done = connection.execute_batch(sql);
  ASSERT_TRUE(done.has_value()) << done.error().display();
}

inline void execute(AppState& state, const std::string& sql) { execute(**lock_db(state), sql); }

inline void add_marker(AppState& state, const std::string& marker) {
  execute(state, "INSERT INTO settings (key, value) VALUES ('marker " + marker + "', '" + marker + "')");
}

// The markers in the database, sorted, joined by blanks.
inline std::string markers(sqlite::Connection& connection) {
  auto statement = connection.prepare(
      "SELECT coalesce(group_concat(value, ' '), '') FROM "
      "(SELECT value FROM settings WHERE key LIKE 'marker %' ORDER BY value)");
  EXPECT_TRUE(statement.has_value());
  EXPECT_TRUE(*statement->step());
  return *statement->text(0);
}

inline std::string markers(AppState& state) { return markers(**lock_db(state)); }

inline std::string single_text(sqlite::Connection& connection, const std::string& sql) {
  auto statement = connection.prepare(sql);
  EXPECT_TRUE(statement.has_value()) << statement.error().display();
  EXPECT_TRUE(*statement->step());
  return *statement->text(0);
}

}  // namespace lumevrin::testing
