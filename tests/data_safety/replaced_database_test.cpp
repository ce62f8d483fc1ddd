#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/database/open_database.hpp"
#include "core/db_config.hpp"
#include "core/sqlite/transaction.hpp"
#include "safety_fixture.hpp"
#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

namespace lumevrin {
namespace {

namespace fs = std::filesystem;

// A sync tool keeps the database's folder: while the program runs it puts another copy in the
// database's place, or moves or removes the file.

constexpr int kOtherPersons = 50;

std::string refusal(const fs::path& db_path) {
  return "The database " + db_path.string() +
         " was replaced or removed by another program while Lumevrin had it open. Lumevrin has closed it and saves "
         "nothing more in it: start Lumevrin again.";
}

std::string bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Another whole database of the program, of kOtherPersons persons, closed as the program closes
// it: one file, no log beside it. Answers its bytes.
std::string make_other_database(const fs::path& path) {
  {
    auto db = database::open_database(path.string());
    EXPECT_TRUE(db.has_value());
    EXPECT_TRUE(db->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                            "INSERT INTO persons (id, first_name, last_name, created_at, updated_at) "
                            "SELECT 'other-' || i, 'Other', 'P' || i, '2024-01-01T00:00:00.000Z', "
                            "'2024-01-01T00:00:00.000Z' FROM n",
                            int64_t{kOtherPersons})
                    .has_value());
  }
  EXPECT_FALSE(fs::exists(path.string() + "-wal"));
  return bytes_of(path);
}

void expect_no_log_beside(const fs::path& db_path) {
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    EXPECT_FALSE(fs::exists(db_path.string() + companion)) << companion;
  }
}

// The file at `db_path` is the other database, as it was put there, and whole.
void expect_other_database_at(const fs::path& db_path, const std::string& other_bytes) {
  EXPECT_EQ(bytes_of(db_path), other_bytes);
  expect_no_log_beside(db_path);
  const fs::path copy = db_path.parent_path() / "opened-alone" / "lumevrin.db";
  fs::create_directories(copy.parent_path());
  fs::copy_file(db_path, copy, fs::copy_options::overwrite_existing);
  auto alone = sqlite::Connection::open(copy.string(), sqlite::IfMissing::fail);
  ASSERT_TRUE(alone.has_value());
  const testing::DatabaseFacts facts = testing::facts_of(*alone);
  EXPECT_EQ(facts.rows.at("persons"), kOtherPersons);
  EXPECT_EQ(facts.integrity, "ok");
}

enum class Change { renamed_over, removed, moved_away };

const char* name_of(Change change) {
  switch (change) {
    case Change::renamed_over: return "RenamedOver";
    case Change::removed: return "Removed";
    case Change::moved_away: return "MovedAway";
  }
  return "";
}

void PrintTo(Change change, std::ostream* out) { *out << name_of(change); }

class ReplacedDatabase : public testing::SafetyTest, public ::testing::WithParamInterface<Change> {
 protected:
  void SetUp() override {
    SafetyTest::SetUp();
    db_path_ = state().db_path;
    fs::create_directories(app_.root() / "synced");
    other_bytes_ = make_other_database(app_.root() / "synced" / "lumevrin.db");
    // Confirmed saves still in the log: the old file alone does not hold them yet.
    create("create_person", {{"firstName", "Grace"}, {"lastName", "Hopper"}});
    confirmed_ = facts();
    ASSERT_TRUE(fs::exists(db_path_.string() + "-wal"));
  }

  void change(Change kind) {
    switch (kind) {
      case Change::renamed_over: fs::rename(app_.root() / "synced" / "lumevrin.db", db_path_); break;
      case Change::removed: fs::remove(db_path_); break;
      case Change::moved_away: fs::rename(db_path_, moved_to()); break;
    }
  }

  fs::path moved_to() const { return app_.root() / "moved.db"; }

  // What the next start finds: the other copy when one was put in place, nothing otherwise,
  // and no log of the old file beside it either way; a file moved away holds every confirmed
  // save on its own.
  void expect_files_after(Change kind) {
    switch (kind) {
      case Change::renamed_over: expect_other_database_at(db_path_, other_bytes_); break;
      case Change::removed:
        EXPECT_FALSE(fs::exists(db_path_));
        expect_no_log_beside(db_path_);
        break;
      case Change::moved_away: {
        EXPECT_FALSE(fs::exists(db_path_));
        expect_no_log_beside(db_path_);
        auto alone = sqlite::Connection::open(moved_to().string(), sqlite::IfMissing::fail);
        ASSERT_TRUE(alone.has_value());
        EXPECT_EQ(testing::facts_of(*alone), confirmed_);
        break;
      }
    }
  }

  fs::path db_path_;
  std::string other_bytes_;
  testing::DatabaseFacts confirmed_;
};

// No save is answered ok that the file at the path will not hold, and the connection is closed
// then, before the program ends, and the program's own close leaves nothing beside the path.
TEST_P(ReplacedDatabase, RefusesTheNextSaveAndEveryLaterCommandAndLeavesNoOldLogBeside) {
  change(GetParam());
  EXPECT_EQ(app_.fails("create_person", {{"input", {{"firstName", "Lost"}, {"lastName", "Save"}}}}),
            refusal(db_path_));
  expect_files_after(GetParam());
  EXPECT_EQ(app_.fails("list_persons"), refusal(db_path_));
  EXPECT_EQ(app_.fails("set_setting", {{"key", "backup_keep"}, {"value", "3"}}), refusal(db_path_));
  EXPECT_EQ(app_.fails("run_backup_now"), refusal(db_path_));
  shut_down(state());
  expect_files_after(GetParam());
}

// While no command runs, the watch closes the connection at once: nothing is left for a kill to
// leave behind.
TEST_P(ReplacedDatabase, TheIdleWatchClosesTheConnection) {
  change(GetParam());
  close_if_replaced(state());
  expect_files_after(GetParam());
  EXPECT_EQ(app_.fails("get_setting", {{"key", "backup_keep"}}), refusal(db_path_));
}

// Nor does the program's own end, should nothing have noticed before.
TEST_P(ReplacedDatabase, TheProgramsEndLeavesNoOldLogBeside) {
  change(GetParam());
  shut_down(state());
  expect_files_after(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Changes, ReplacedDatabase,
                         ::testing::Values(Change::renamed_over, Change::removed, Change::moved_away),
                         [](const auto& info) { return std::string(name_of(info.param)); });

// A write already under way when the file is replaced: refused at its commit, whether a
// statement commits on its own or a transaction does, and the connection closed as the command
// lets it go.
TEST_F(ReplacedDatabase, AWriteUnderWayIsRefusedAtItsCommit) {
  {
    auto db = lock_db(state());
    ASSERT_TRUE(db.has_value());
    auto transaction = sqlite::Transaction::begin(**db);
    ASSERT_TRUE(transaction.has_value());
    ASSERT_TRUE((*db)->execute("INSERT INTO settings (key, value) VALUES ('in_transaction', 'x')").has_value());
    change(Change::renamed_over);
    auto committed = transaction->commit();
    ASSERT_FALSE(committed.has_value());
    EXPECT_EQ(committed.error().display(), refusal(db_path_));
    auto alone = (*db)->execute("INSERT INTO settings (key, value) VALUES ('alone', 'x')");
    ASSERT_FALSE(alone.has_value());
    EXPECT_EQ(alone.error().display(), refusal(db_path_));
  }
  expect_other_database_at(db_path_, other_bytes_);
  EXPECT_EQ(app_.fails("list_persons"), refusal(db_path_));
}

// kill -9 once the program has noticed, by a refused save or by its idle watch: the next start
// opens the copy put in place, whole, with no old log replayed onto it.
TEST(ReplacedDatabaseKilled, TheNextStartOpensTheCopyPutInPlaceWhole) {
  for (const bool by_save : {true, false}) {
    SCOPED_TRACE(by_save ? "noticed by a save" : "noticed by the idle watch");
    testing::TempDir folder;
    const fs::path config = folder / "config";
    const fs::path db_path = config / kDefaultDbFileName;
    const std::string other_bytes = make_other_database(folder / "synced.db");

    const int status = testing::in_child([&] {
      testing::TestApp app(config);
      app.open();
      for (int index = 0; index < 20; ++index) {
        (void)app.call("create_person", nlohmann::json{{"input", {{"firstName", "Old"}, {"lastName", "Save"}}}});
      }
      fs::rename(folder / "synced.db", db_path);
      if (by_save) {
        (void)app.call("create_person", nlohmann::json{{"input", {{"firstName", "Lost"}, {"lastName", "Save"}}}});
      } else {
        close_if_replaced(*app.state());
      }
      fs::remove_all(app.root());
      ::raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with " << status;

    expect_other_database_at(db_path, other_bytes);
    testing::TestApp next(config);
    AppState& started = next.open();
    auto db = lock_db(started);
    ASSERT_TRUE(db.has_value());
    const testing::DatabaseFacts facts = testing::facts_of(**db);
    EXPECT_EQ(facts.rows.at("persons"), kOtherPersons);
    EXPECT_EQ(facts.integrity, "ok");
  }
}

}  // namespace
}  // namespace lumevrin
