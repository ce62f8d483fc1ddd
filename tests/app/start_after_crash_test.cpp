#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/setup.hpp"
#include "core/app_state.hpp"
#include "core/files/regular_file.hpp"
#include "core/sqlite/connection.hpp"
#include "support/file_bytes.hpp"
#include "support/test_app.hpp"
#include "support/unfinished_journal.hpp"

namespace lumevrin {
namespace {

namespace fs = std::filesystem;
using testing::TestApp;

constexpr const char* kCompanions[] = {"", "-wal", "-shm"};

std::string bytes_of(const fs::path& path) { return files::read_file_bytes(path).value_or("(unreadable)"); }

// Persons named `last_name` from `from` on, in one statement.
void add_persons(AppState& state, int from, int count, const std::string& last_name) {
  auto db = lock_db(state);
  ASSERT_TRUE(db);
  ASSERT_TRUE((*db)->execute(
      "WITH RECURSIVE n(v) AS (SELECT ?1 UNION ALL SELECT v + 1 FROM n WHERE v < ?1 + ?2 - 1) "
      "INSERT INTO persons (id, first_name, last_name, additional_information, created_at, updated_at) "
      "SELECT 'p' || v, 'First ' || v, ?3, hex(randomblob(60)), 't', 't' FROM n",
      from, count, last_name));
}

// The count of persons by last name in the started program's database, and SQLite's own check.
std::string contents_of(AppState& state) {
  auto db = lock_db(state);
  auto rows = (*db)->prepare(
      "SELECT group_concat(last_name || '=' || n, ' ') FROM "
      "(SELECT last_name, count(*) AS n FROM persons GROUP BY last_name ORDER BY last_name)");
  EXPECT_TRUE(rows && *rows->step());
  std::string text = rows ? std::string(rows->bytes_of_text(0)) : "";
  auto check = (*db)->prepare("PRAGMA integrity_check(1)");
  EXPECT_TRUE(check && *check->step());
  return text + " / " + (check ? std::string(check->bytes_of_text(0)) : "");
}

// A database the program was writing when it was stopped abruptly, with the backup its start
// made: 2,000 persons in the file and the backup, 300 saved after it that only the -wal holds.
// The file has the free pages of records deleted in an earlier run, which the backup has not.
// The files are copied while the program holds them, as a crash leaves them.
struct CrashedDatabase {
  fs::path backup;
  std::map<std::string, std::string> files;  // by companion suffix

  static CrashedDatabase make(TestApp& app) {
    CrashedDatabase crashed;
    {
      AppState& earlier = app.open();
      add_persons(earlier, 1, 3000, "Deleted");
      add_persons(earlier, 3001, 2000, "Backed");
      auto db = lock_db(earlier);
      EXPECT_TRUE((*db)->execute("DELETE FROM persons WHERE last_name = 'Deleted'"));
    }
    // Closed in order: the file holds every save so far, and the log starts again.
    app.manage(nullptr);
    AppState& state = app.open();
    crashed.backup = app.ok("run_backup_now").get<std::string>();
    add_persons(state, 5001, 300, "Later");
    {
      auto db = lock_db(state);
      for (const char* suffix : kCompanions) crashed.files[suffix] = bytes_of(state.db_path.native() + suffix);
    }
    EXPECT_GT(crashed.files["-wal"].size(), 0u);
    const fs::path db_path = state.db_path;
    app.manage(nullptr);
    crashed.put_back(db_path);
    return crashed;
  }

  void put_back(const fs::path& db_path) const {
    for (const auto& [suffix, bytes] : files) testing::write_file_bytes(db_path.native() + suffix, bytes);
  }
};

std::string start(TestApp& app) {
  auto started = setup_state(app);
  return started ? "started" : started.error().display();
}

constexpr const char* kBackupOnly = "Backed=2000 / ok";
constexpr const char* kAllSaves = "Backed=2000 Later=300 / ok";

// After a crash the log holds the last saves: the next start replays it.
TEST(StartAfterCrash, TheDatabasesOwnLogIsReplayed) {
  TestApp app;
  CrashedDatabase::make(app);
  ASSERT_EQ(start(app), "started");
  EXPECT_EQ(contents_of(*app.state()), kAllSaves);
}

// The database lost its first bytes after the crash. The start's advice, followed as written
// (the three files moved aside, a backup copied in), gives the backup whole, and the log moved
// aside is kept as it was. A backup copied over the file alone, its old log still beside it, is
// refused with a sentence that names the log: replayed, the log would mix into the backup.
TEST(StartAfterCrash, TheAdviceAfterACrashLeadsToAWholeDatabase) {
  TestApp app;
  const auto crashed = CrashedDatabase::make(app);
  const fs::path db_path = *app.config_dir() / "lumevrin.db";
  std::string damaged = crashed.files.at("");
  damaged.replace(0, 100, 100, '\0');
  testing::write_file_bytes(db_path, damaged);
  const std::string db = db_path.string();
  EXPECT_EQ(start(app), "The file " + db + " is not a database. First move the files " + db + ", " + db + "-wal and " +
                            db + "-shm (those of them that are there) to another folder, and keep them: the log " +
                            db + "-wal may hold the last saves. Then put the Lumevrin database back in its place, "
                            "or copy there one of the backups of the folder " +
                            (db_path.parent_path() / "backups").string() + ", and start Lumevrin again.");

  // As a user with cp, the old log left beside the copy.
  fs::copy_file(crashed.backup, db_path, fs::copy_options::overwrite_existing);
  EXPECT_EQ(start(app), "The file " + db + "-wal beside the database " + db +
                            " is not that database's log: Lumevrin would damage the database by replaying it. Move " +
                            db + "-wal and " + db + "-shm to another folder, and keep them: they may hold the last "
                            "saves of another copy of the database. Then start Lumevrin again.");
  EXPECT_EQ(bytes_of(db + "-wal"), crashed.files.at("-wal")) << "the log is neither replayed nor removed";
  EXPECT_EQ(bytes_of(db), bytes_of(crashed.backup));

  // As told: the three files aside, then the copy.
  const fs::path aside = app.root() / "aside";
  fs::create_directories(aside);
  for (const char* suffix : kCompanions) fs::rename(db + suffix, aside / (db_path.filename().native() + suffix));
  fs::copy_file(crashed.backup, db_path);
  ASSERT_EQ(start(app), "started");
  EXPECT_EQ(contents_of(*app.state()), kBackupOnly);
  EXPECT_EQ(bytes_of(aside / "lumevrin.db-wal"), crashed.files.at("-wal"));
}

// A backup copied in with some of the crashed database's files still beside it, the database
// named as it is configured or through another name: SQLite's companions of an empty log, a
// log of no frames or a lone -shm add nothing, and the old log is refused by its own name.
TEST(StartAfterCrash, WhatIsLeftBesideACopiedBackupIsNeverMixedIn) {
  const struct {
    const char* name;
    std::map<std::string, std::string> left;  // by suffix; {wal} and {shm} for the crashed ones
    const char* configured;                   // as recorded, beside the root; the default if empty
    const char* link_to = "";                 // the default file is a link to this, beside the root
    bool refused = false;
  } cases[] = {
      {"an empty log", {{"-wal", ""}, {"-shm", "{shm}"}}, ""},
      {"a log of no frames", {{"-wal", "{header}"}, {"-shm", "{shm}"}}, ""},
      {"a lone -shm", {{"-shm", "{shm}"}}, ""},
      {"the old log through a link", {{"-wal", "{wal}"}, {"-shm", "{shm}"}}, "", "drive/real.db", true},
      {"the old log, the path through ..", {{"-wal", "{wal}"}, {"-shm", "{shm}"}}, "drive/../drive/mine.db", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestApp app;
    const auto crashed = CrashedDatabase::make(app);
    const fs::path config_dir = *app.config_dir();
    for (const char* suffix : kCompanions) fs::remove(config_dir.native() + "/lumevrin.db" + suffix);
    fs::create_directories(app.root() / "drive");
    fs::path configured = config_dir / "lumevrin.db";
    fs::path real = configured;
    if (*c.configured) {
      configured = real = app.root() / c.configured;
      std::ofstream(config_dir / "db_config.json") << R"({"custom_db_path": ")" << configured.string() << "\"}";
    }
    if (*c.link_to) {
      real = app.root() / c.link_to;
      fs::create_symlink(real, configured);
    }
    real = real.lexically_normal();
    fs::copy_file(crashed.backup, real);
    for (const auto& [suffix, bytes] : c.left) {
      const std::string content = bytes == "{wal}"      ? crashed.files.at("-wal")
                                  : bytes == "{shm}"    ? crashed.files.at("-shm")
                                  : bytes == "{header}" ? crashed.files.at("-wal").substr(0, 32)
                                                        : bytes;
      testing::write_file_bytes(real.native() + suffix, content);
    }
    const std::string answer = start(app);
    if (c.refused) {
      EXPECT_TRUE(answer.starts_with("The file " + real.string() + "-wal beside the database " + configured.string() +
                                     " is not that database's log"))
          << answer;
      EXPECT_EQ(bytes_of(real.native() + "-wal"), crashed.files.at("-wal"));
    } else {
      ASSERT_EQ(answer, "started");
      EXPECT_EQ(contents_of(*app.state()), kBackupOnly);
    }
  }
}

// SQLite rolls back a journal beside the database before reading it, whatever program left it,
// and then deletes the file that a journal of a write to several databases names. Another
// database's journal is refused by name, and neither it, the database nor a file it names is
// touched; the database's own, left by a program stopped in a write to it, is rolled back.
TEST(StartAfterCrash, OnlyTheDatabasesOwnJournalIsRolledBack) {
  const struct {
    const char* name;
    bool own;
    bool names_a_file;
    std::string answer;  // {journal} and {db} stand for the paths
  } cases[] = {
      {"another database's", false, false,
       "The file {journal} beside the database {db} is not that database's journal: Lumevrin would damage the "
       "database by rolling it back. Move {journal} to another folder, and keep it, then start Lumevrin again."},
      {"another database's, naming a file", false, true,
       "The file {journal} beside the database {db} is the unfinished journal of another program's write to several "
       "databases at once: finishing it would delete a file it names. Move {journal} to another folder, and keep "
       "it, then start Lumevrin again."},
      {"the database's own", true, false, "started"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestApp app;
    AppState& state = app.open();
    const fs::path db_path = state.db_path;
    add_persons(state, 1, 500, "Kept");
    app.manage(nullptr);
    const std::string journal = db_path.string() + "-journal";
    const fs::path other = app.root() / "other.db";
    if (c.own) {
      ASSERT_TRUE(testing::stopped_in_a_write(db_path, "DELETE FROM persons;"));
    } else {
      auto writer = sqlite::Connection::open(other.string());
      ASSERT_TRUE(writer && writer->execute_batch(
                                "CREATE TABLE t (x); WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n "
                                "WHERE v < 500) INSERT INTO t SELECT randomblob(300) FROM n;"));
      ASSERT_TRUE(testing::stopped_in_a_write(other, "UPDATE t SET x = randomblob(300);"));
      testing::write_file_bytes(journal, bytes_of(other.native() + "-journal"));
    }
    const fs::path precious = app.root() / "precious.txt";
    testing::write_file_bytes(precious, "the user's own file");
    if (c.names_a_file) {
      std::ofstream(journal, std::ios::binary | std::ios::app) << testing::super_journal_record(precious);
    }
    const std::string journal_bytes = bytes_of(journal);
    const std::string db_bytes = bytes_of(db_path);

    std::string answer = c.answer;
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{journal}", journal}, {"{db}", db_path}}) {
      for (auto at = answer.find(mark); at != std::string::npos; at = answer.find(mark)) answer.replace(at, mark.size(), value);
    }
    ASSERT_EQ(start(app), answer);
    EXPECT_EQ(bytes_of(precious), "the user's own file");
    if (c.own) {
      EXPECT_EQ(contents_of(*app.state()), "Kept=500 / ok");
    } else {
      EXPECT_EQ(bytes_of(journal), journal_bytes);
      EXPECT_EQ(bytes_of(db_path), db_bytes);
    }
    for (const auto& entry : fs::directory_iterator(db_path.parent_path())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".lumevrin-start-check")) << entry.path();
    }
  }
}

// The advice names the files of the database as SQLite opens them: a database recorded
// elsewhere by its own names, one behind a link by those of the file the link leads to.
TEST(StartAfterCrash, TheAdviceNamesTheFilesOfTheDatabaseInUse) {
  TestApp app;
  const fs::path config_dir = *app.config_dir();
  const fs::path elsewhere = app.root() / "elsewhere" / "mine.db";
  const fs::path real = app.root() / "drive" / "real.db";
  const struct {
    const char* name;
    fs::path configured;  // the path the start opens
    fs::path named;       // whose files the advice names
  } cases[] = {
      {"recorded elsewhere", elsewhere, elsewhere},
      {"through a link", config_dir / "lumevrin.db", real},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(config_dir);
    fs::create_directories(c.named.parent_path());
    fs::remove(config_dir / "db_config.json");
    fs::remove(config_dir / "lumevrin.db");
    if (c.configured != c.named) fs::create_symlink(c.named, c.configured);
    if (c.configured != config_dir / "lumevrin.db") {
      std::ofstream(config_dir / "db_config.json") << R"({"custom_db_path": ")" << c.configured.string() << "\"}";
    }
    testing::write_file_bytes(c.named, std::string(200, 'x'));
    const std::string message = start(app);
    const std::string named = c.named.string();
    EXPECT_TRUE(message.starts_with("The file " + c.configured.string() + " is not a database. First move the files " +
                                    named + ", " + named + "-wal and " + named + "-shm ("))
        << message;
  }
}

}  // namespace
}  // namespace lumevrin
