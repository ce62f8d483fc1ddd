#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "imports/imports_fixture.hpp"
#include "support/connection_peer.hpp"

namespace lumevrin {
namespace {

using nlohmann::json;
using testing::Rows;
using testing::rows_of;
using testing::TestApp;
using testing::write_file_bytes;

// The virtual-machine steps of every statement run on a connection, summed as each one ends:
// the work SQLite did for them, rows read included, whatever the machine's speed.
class StepCounter {
 public:
  explicit StepCounter(sqlite3* db) : db_(db) { sqlite3_trace_v2(db_, SQLITE_TRACE_PROFILE, &on_profile, this); }
  ~StepCounter() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
  StepCounter(const StepCounter&) = delete;
  StepCounter& operator=(const StepCounter&) = delete;
  std::int64_t steps() const { return steps_; }

 private:
  static int on_profile(unsigned, void* context, void* statement, void*) {
    static_cast<StepCounter*>(context)->steps_ +=
        sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
    return 0;
  }
  sqlite3* db_;
  std::int64_t steps_ = 0;
};

// A fresh database holding `held` records of each kind, named as the growth files name them.
void hold_records(AppState& state, int held) {
  const std::string numbers =
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + std::to_string(held) + ") ";
  auto db = state.db.lock();
  ASSERT_TRUE((*db)->execute_batch(
      "BEGIN;" + numbers +
      "INSERT INTO persons (id, first_name, last_name, created_at, updated_at) "
      "SELECT 'held-person-' || i, 'P' || i, 'Q' || i, 't', 't' FROM n;" +
      numbers +
      "INSERT INTO companies (id, name, created_at, updated_at) "
      "SELECT 'held-company-' || i, 'Held company ' || i, 't', 't' FROM n;" +
      numbers +
      "INSERT INTO actions (id, title, scheduled_date, created_at, updated_at) "
      "SELECT 'held-action-' || i, 'Held action ' || i, '2024-06-30', 't', 't' FROM n;" +
      numbers +
      "INSERT INTO projects (id, name, created_at, updated_at) "
      "SELECT 'held-project-' || i, 'Held project ' || i, 't', 't' FROM n;"
      "COMMIT;"));
}

struct GrowthCase {
  const char* command;
  const char* header;
  // Record `row` of the file; `held` records of each kind are in the database, and the names a
  // record links to are among them.
  std::function<std::string(int row, int held)> record;
};

// The steps one import of `rows` new records takes on a database holding `held` records of
// each kind. Undated actions fall on the pinned import day, the held actions' day.
std::int64_t import_steps(const GrowthCase& kind, int rows, int held) {
  TestApp app;
  AppState& state = app.open();
  hold_records(state, held);
  std::string bytes = std::string(kind.header) + "\n";
  for (int row = 0; row < rows; ++row) bytes += kind.record(row, held) + "\n";
  const std::string path = (app.root() / "import.csv").string();
  write_file_bytes(path, bytes);

  sqlite3* handle = sqlite::ConnectionPeer::handle(**state.db.lock());
  StepCounter counter(handle);
  EXPECT_EQ(app.ok(kind.command, {{"csvPath", path}})["imported"], rows) << kind.command;
  return counter.steps();
}

class CsvImportNames : public testing::ImportTest {};

// What the database already holds may cost an import one read of each table it matches
// against, never a read per record: the file's records cost the same whatever the database
// holds.
TEST_F(CsvImportNames, RecordsCostTheSameWhateverTheDatabaseHolds) {
  const GrowthCase cases[] = {
      {"import_persons_csv", "first,last,department,role,company",
       [](int row, int held) {
         return "U" + std::to_string(row) + ",V" + std::to_string(row) + ",,,Held company " +
                std::to_string(row % held);
       }},
      {"import_companies_csv", "name", [](int row, int) { return "Company U" + std::to_string(row); }},
      {"import_actions_csv", "id,title,status,x,recipients",
       [](int row, int held) {
         const std::string person = std::to_string(row % held);
         return std::to_string(row) + ",Action U" + std::to_string(row) + ",,,\"Q" + person + " P" + person +
                ", Nobody Here\"";
       }},
      {"import_projects_csv", "name,status,description,companies",
       [](int row, int held) {
         return "Project U" + std::to_string(row) + ",,,\"Held company " + std::to_string(row % held) + ", Nowhere\"";
       }},
  };
  constexpr int kRows = 200;
  constexpr int kFew = 10;
  constexpr int kMany = 2000;
  for (const auto& kind : cases) {
    const std::int64_t with_few = import_steps(kind, kRows, kFew);
    const std::int64_t with_many = import_steps(kind, kRows, kMany);
    // Reading a table once takes a few dozen steps per row; reading it per record would take
    // kRows times as many.
    const std::int64_t per_held_record = (with_many - with_few) / (kMany - kFew);
    EXPECT_LE(per_held_record, 60) << kind.command << ": " << with_few << " steps with " << kFew << " held, "
                                   << with_many << " with " << kMany;
  }
}


struct MatchingCase {
  const char* what;
  const char* held;  // SQL run before the import
  const char* command;
  const char* file;
  const char* answer;  // the reply, or the start of the error text
  const char* query;
  Rows stored;
};

// Names match when equal once ASCII letters are folded (SQLite's LOWER); a record matches the
// ones held and the earlier records of its file; where several records carry a name, the one
// first in the name's order (then the id's) is linked.
TEST_F(CsvImportNames, MatchingRules) {
  const MatchingCase cases[] = {
      {"persons equal to held ones once ASCII letters are folded are skipped",
       "INSERT INTO persons (id, first_name, last_name, created_at, updated_at) VALUES "
       "('p-1', 'Jean', 'Dupont', 't', 't'), ('p-2', 'Élodie', 'Durand', 't', 't')",
       "import_persons_csv", "first,last\njean,DUPONT\nélodie,Durand\nÉLODIE,DURAND\n",
       R"({"imported":1,"skipped":2,"errors":[]})", "SELECT first_name, last_name FROM persons ORDER BY rowid",
       Rows{{"Jean", "Dupont"}, {"Élodie", "Durand"}, {"élodie", "Durand"}}},
      {"a person is skipped when an earlier record of the file has the same names", "", "import_persons_csv",
       "first,last\nAnn,Lee\nANN,LEE\nLee,Ann\n,Lee\n-,LEE\n",
       R"({"imported":3,"skipped":2,"errors":[]})", "SELECT first_name, last_name FROM persons ORDER BY rowid",
       Rows{{"Ann", "Lee"}, {"Lee", "Ann"}, {"", "Lee"}}},
      {"a person's company is the first of its name by name, then id",
       "INSERT INTO companies (id, name, created_at, updated_at) VALUES "
       "('c-3', 'acme', 't', 't'), ('c-2', 'Acme', 't', 't'), ('c-1', 'Acme', 't', 't'), ('c-0', 'ACMÉ', 't', 't')",
       "import_persons_csv", "first,last,d,r,company\nA,One,,,ACME\nB,Two,,,acmé\nC,Three,,,acme \n",
       R"({"imported":3,"skipped":0,"errors":[]})",
       "SELECT last_name, current_company_id FROM persons ORDER BY rowid",
       Rows{{"One", "c-1"}, {"Two", "NULL"}, {"Three", "c-1"}}},
      {"a failing insert ends the import and keeps the records before it", "", "import_persons_csv",
       "first,last,d,r,c,m,e,circle\nA,One\nB,Two,,,,,,9\nC,Three\n", "sqlite: CHECK constraint failed",
       "SELECT first_name FROM persons ORDER BY rowid", Rows{{"A"}}},
      {"companies equal once ASCII letters are folded, held or earlier in the file, are skipped",
       "INSERT INTO companies (id, name, created_at, updated_at) VALUES ('c-1', 'École', 't', 't')",
       "import_companies_csv", "name\nÉCOLE\nécole\nAcme\nACME\n", R"({"imported":2,"skipped":2,"errors":[]})",
       "SELECT name FROM companies ORDER BY rowid", Rows{{"École"}, {"école"}, {"Acme"}}},
      {"an action is a duplicate with the same folded title on the same day",
       "INSERT INTO actions (id, title, scheduled_date, created_at, updated_at) VALUES "
       "('a-1', 'Kick-off', '2024-12-25', 't', 't')",
       "import_actions_csv",
       "id,title,status,x,r,type,date\n1,KICK-OFF,,,,,25/12/2024\n2,Kick-off,,,,,26/12/2024\n"
       "3,kick-off,,,,,2024-12-26\n4,Kick-off\n5,KICK-OFF,,,,,30/06/2024\n",
       R"({"imported":2,"skipped":3,"errors":[]})", "SELECT title, scheduled_date FROM actions ORDER BY rowid",
       Rows{{"Kick-off", "2024-12-25"}, {"Kick-off", "2024-12-26"}, {"Kick-off", "2024-06-30"}}},
      {"a recipient is the first person of the names as written, else swapped, first by full name then id",
       "INSERT INTO persons (id, first_name, last_name, created_at, updated_at) VALUES "
       "('p-b', 'jean', 'dupont', 't', 't'), ('p-a', 'JEAN', 'DUPONT', 't', 't'), "
       "('p-x', 'Lee', 'Ann', 't', 't'), ('p-y', 'Ann', 'Lee', 't', 't'), ('p-z', 'Zoé', 'Roy', 't', 't')",
       "import_actions_csv",
       "id,title,status,x,recipients\n1,One,,,Jean Dupont\n2,Two,,,dupont jean\n3,Three,,,Ann Lee\n"
       "4,Four,,,lee ann\n5,Five,,,ZOÉ ROY\n6,Six,,,\"roy Zoé, Nobody Here\"\n",
       R"({"imported":6,"skipped":0,"errors":[]})",
       "SELECT a.title, l.person_id FROM action_to_persons l JOIN actions a ON a.id = l.action_id ORDER BY a.rowid",
       Rows{{"One", "p-a"}, {"Two", "p-a"}, {"Three", "p-y"}, {"Four", "p-x"}, {"Six", "p-z"}}},
      {"projects equal once ASCII letters are folded are skipped; companies linked by folded name",
       "INSERT INTO projects (id, name, created_at, updated_at) VALUES ('r-1', 'Launch', 't', 't');"
       "INSERT INTO companies (id, name, created_at, updated_at) VALUES "
       "('c-2', 'zeta', 't', 't'), ('c-1', 'Zeta', 't', 't'), ('c-3', 'Ωmega', 't', 't')",
       "import_projects_csv", "name,status,description,companies\nLAUNCH\nRelaunch,,,\"ZETA, ωMEGA, Ωmega\"\nrelaunch\n",
       R"({"imported":1,"skipped":2,"errors":[]})", "SELECT company_id FROM project_companies ORDER BY company_id",
       Rows{{"c-1"}, {"c-3"}}},
  };
  for (const auto& test : cases) {
    TestApp app;
    AppState& state = app.open();
    {
      auto db = state.db.lock();
      ASSERT_TRUE((*db)->execute_batch(test.held)) << test.what;
    }
    const std::string path = (app.root() / "import.csv").string();
    write_file_bytes(path, test.file);
    const auto reply = app.call(test.command, json{{"csvPath", path}});
    if (reply) {
      EXPECT_EQ(*reply, test.answer) << test.what;
    } else {
      const auto error = json::parse(reply.error()).get<std::string>();
      EXPECT_TRUE(error.starts_with(test.answer)) << test.what << ": " << error;
    }
    EXPECT_EQ(rows_of(state, test.query), test.stored) << test.what;
    EXPECT_EQ(rows_of(state, "PRAGMA integrity_check"), (Rows{{"ok"}})) << test.what;
    EXPECT_EQ(rows_of(state, "SELECT COUNT(*) FROM pragma_foreign_key_check"), (Rows{{"0"}})) << test.what;
  }
}

}  // namespace
}  // namespace lumevrin
