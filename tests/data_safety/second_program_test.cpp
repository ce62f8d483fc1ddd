#include <filesystem>
#include <string>

#include "app/setup.hpp"
#include "core/db_config.hpp"
#include "data_safety/safety_fixture.hpp"
#include "support/held_database.hpp"

namespace lumevrin {
namespace {

namespace fs = std::filesystem;

class SecondProgram : public testing::SafetyTest {
 protected:
  // Another program started on its own configuration folder, recording `db_path`.
  Status start_second(const fs::path& db_path) {
    second_ = std::make_unique<testing::TestApp>(app_.root() / ("second-config-" + std::to_string(++started_)));
    fs::create_directories(*second_->config_dir());
    EXPECT_TRUE(write_db_config(*second_->config_dir(), db_path.string()).has_value());
    return setup_state(*second_);
  }
  std::string in_use(const fs::path& db_path) const {
    return "the database " + db_path.string() + " is already in use by another Lumevrin program";
  }

  std::unique_ptr<testing::TestApp> second_;
  int started_ = 0;
};

// One program per database file, whatever path reaches it; the lock follows the database when
// it moves, and is free once the program has closed it.
TEST_F(SecondProgram, IsRefusedWhileTheFirstHasTheDatabase) {
  const fs::path db = state().db_path;
  fs::create_symlink(db, path("link.db"));
  // A hard link and a name through /proc must meet the same lock: with a lock and a write-ahead
  // log of their own, the first program's confirmed writes would be lost.
  fs::create_hard_link(db, path("hard-link.db"));
  const fs::path through_proc = fs::path("/proc/self/root") / db.relative_path();
  for (const fs::path& name : {db, fs::path(path("link.db")), fs::path(path("hard-link.db")), through_proc}) {
    auto started = start_second(name);
    ASSERT_FALSE(started.has_value()) << name;
    EXPECT_EQ(started.error().display(), in_use(name));
    EXPECT_EQ(second_->state(), nullptr);
  }

  ASSERT_EQ(app_.ok("set_custom_db_path", {{"path", path("moved/crm.db")}}), nullptr);
  EXPECT_EQ(start_second(path("moved/crm.db")).error().display(), in_use(path("moved/crm.db")));
  // The old file is the first program's no more.
  EXPECT_TRUE(start_second(db).has_value());
  second_.reset();

  seeded_ = facts();
  app_.manage(nullptr);
  EXPECT_TRUE(start_second(path("moved/crm.db")).has_value());
  second_.reset();
  app_.open();
  EXPECT_EQ(facts(), seeded_);
}

// Another program holding the database while this one runs (the sqlite3 shell inside BEGIN
// EXCLUSIVE): a change waits SQLite's busy time, then answers that the database is locked and
// leaves nothing of itself; reads still answer; once the other lets go the same change is made.
TEST_F(SecondProgram, AChangeWhileAnotherProgramHoldsTheDatabaseSaysItIsLocked) {
  const nlohmann::json person = {{"input", {{"firstName", "Held"}, {"lastName", "Out"}}}};
  {
    testing::DatabaseHeldElsewhere holder(state().db_path);
    ASSERT_TRUE(holder.holding());
    EXPECT_EQ(app_.fails("create_person", person), "sqlite: database is locked");
    EXPECT_EQ(app_.ok("list_persons", nlohmann::json::object()).size(), 1u);
  }
  EXPECT_EQ(facts(), seeded_);
  EXPECT_EQ(app_.ok("create_person", person)["lastName"], "Out");
}

}  // namespace
}  // namespace lumevrin
