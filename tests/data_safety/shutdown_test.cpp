#include <chrono>
#include <filesystem>

#include "core/files/database_lock.hpp"
#include "safety_fixture.hpp"
#include "services/reminder/reminder.hpp"

namespace lumevrin {
namespace {

namespace fs = std::filesystem;
using Shutdown = testing::SafetyTest;

// Users copy or sync the database file alone as their own backup: once the program has ended,
// that file holds every confirmed change, and no log is left beside it.
TEST_F(Shutdown, LeavesEveryChangeInTheDatabaseFileAlone) {
  for (int index = 0; index < 30; ++index) {
    create("create_person", {{"firstName", "P" + std::to_string(index)}, {"lastName", "Q"}});
  }
  const testing::DatabaseFacts confirmed = facts();
  ASSERT_EQ(confirmed.rows.at("persons"), 31);
  const fs::path db_path = state().db_path;
  // The reminder sleeps a whole minute between passes: the shutdown wakes it rather than wait.
  services::spawn_reminder_thread(app_, std::chrono::seconds(60));

  const auto started = std::chrono::steady_clock::now();
  shut_down(state());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));

  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    EXPECT_FALSE(fs::exists(db_path.string() + companion)) << companion;
  }
  EXPECT_TRUE(files::DatabaseLock::take(db_path).has_value()) << "the file's lock is released";
  const fs::path copy = app_.root() / "copy" / "lumevrin.db";
  fs::create_directories(copy.parent_path());
  fs::copy_file(db_path, copy);
  auto alone = sqlite::Connection::open(copy.string(), sqlite::IfMissing::fail);
  ASSERT_TRUE(alone.has_value());
  EXPECT_EQ(testing::facts_of(*alone), confirmed);

  restart();
  EXPECT_EQ(facts(), confirmed);
}

}  // namespace
}  // namespace lumevrin
