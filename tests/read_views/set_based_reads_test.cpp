// The lists, the dashboard and the export read sets of rows; what they answer must stay what the
// record-by-record statements answer, byte for byte. The reference here runs those statements:
// each list's own SELECT for the order, then the record's get (its row and its link query).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "core/rfc3339.hpp"
#include "read_views/rows.hpp"
#include "support/test_app.hpp"

namespace lumevrin {
namespace {

using nlohmann::json;
using testing::PinnedClock;
using testing::Rows;
using testing::TestApp;

struct Kind {
  const char* list;
  const char* get;
  // The list's statement as the record-by-record loader runs it.
  const char* select_all;
};

// Tests pick entries by position: 0 is persons, 1 actions, 2 projects. None of the statements
// breaks ties, so the lists must also repeat the order in which SQLite returns equal rows.
const Kind kKinds[] = {
    {"list_persons", "get_person",
     "SELECT * FROM persons ORDER BY last_name COLLATE NOCASE, first_name COLLATE NOCASE"},
    {"list_actions", "get_action", "SELECT * FROM actions ORDER BY scheduled_date DESC"},
    {"list_projects", "get_project", "SELECT * FROM projects ORDER BY name COLLATE NOCASE"},
};

// The reference methods build the expected text from single-record reads, and call() fetches the
// program's answer to compare with it. Both read the same seeded database, so the expected values
// follow any row a test adds or damages.
class SetBasedReads : public ::testing::Test {
 protected:
  void SetUp() override { seed(); }

  // Ties in every order, NULLs, links in both directions, dates of every form.
  void seed() {
    // A fixed seed repeats the same sequence of draws on each run, so a failing combination comes
    // back.
    std::mt19937 random(7);
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const char* firsts[] = {"Anne", "anne", "Élodie", "Jean", "Zoé", "bob"};
    const char* lasts[] = {"Martin", "martin", "Dupont", "Éric", "Roy"};
    for (int i = 0; i < 60; ++i) {
      testing::Text role = i % 3 == 0 ? testing::Text{} : testing::Text{"Role " + std::to_string(i % 4)};
      // Every fifth person has no circle, the others 1 to 4. Person 7, for example, gets "Role 3"
      // and circle 4.
      std::optional<std::int64_t> circle = i % 5 == 0 ? std::nullopt : std::optional<std::int64_t>(i % 4 + 1);
      persons.push_back(rows.person(firsts[pick(6)], lasts[pick(5)], role, {}, {}, circle));
    }
    // The further e-mails as the record commands write them, and as other tools may leave them.
    const char* other_emails[] = {"[]", "[\"a@x.fr\",\"b@y.fr\"]", "[ \"spaced@x.fr\" ]", "not json", "[1]"};
    // Stepping by three still reaches all five forms, because i % 5 runs through 0, 3, 1, 4, 2.
    // The odd birthday holds quotes and a line break, which the JSON output has to escape the same
    // way on both sides.
    for (std::size_t i = 0; i < persons.size(); i += 3) {
      rows.run("UPDATE persons SET other_emails = ?1, birthday = ?2 WHERE id = ?3", other_emails[i % 5],
               i % 2 ? "1990-02-03" : "\"odd\"\n", persons[i]);
    }
    // A BLOB in a column that otherwise holds text. The loop above skips person 1, so nothing else
    // has changed this value.
    rows.run("UPDATE persons SET other_emails = X'5B5D' WHERE id = ?1", persons[1]);
    for (int i = 0; i < 90; ++i) {
      const std::size_t a = pick(persons.size()), b = pick(persons.size());
      // OR IGNORE passes over a pair drawn twice, and a person drawn as its own source is left
      // out.
      if (a != b) rows.run("INSERT OR IGNORE INTO person_secondary_sources VALUES (?1, ?2)", persons[a], persons[b]);
    }
    for (int i = 0; i < 8; ++i) companies.push_back(rows.company("Company " + std::to_string(i % 5)));
    rows.run("UPDATE companies SET priority = 3, number_of_employees = 120, parent_company_id = ?1 WHERE id = ?2",
             companies[0], companies[1]);
    for (int i = 0; i < 12; ++i) {
      // The two spellings are equal under NOCASE, so all twelve projects tie and their order rests
      // on the statement alone.
      const std::string project = rows.project(i % 2 ? "Launch" : "launch", i % 3 ? "Active" : "Inactive");
      for (int j = 0; j < 3; ++j) {
        rows.run("INSERT OR IGNORE INTO project_companies VALUES (?1, ?2)", project, companies[pick(companies.size())]);
      }
    }
    // The clock stands at 2025-03-10T12:00:00Z. The first date is one second overdue, the second
    // is exactly now, the third is exactly seven days ahead and the fourth one second beyond that.
    // Others lack a time or an offset, or are no date at all.
    const char* dates[] = {"2025-03-10T11:59:59Z", "2025-03-10T14:00:00+02:00", "2025-03-17T12:00:00Z",
                           "2025-03-17T12:00:01Z", "2025-01-05T09:00:00Z",      "2025-01-05T08:00:00-03:00",
                           "2025-03-09",           "2025-03-09T10:00:00",       "",
                           "soon",                 "2025-03-12T08:00:00Z",      "2024-11-01T00:00:00Z"};
    // The reference treats only the exact text "done" as finished; "Done" and "done " still count
    // as open.
    const char* statuses[] = {"to do", "in progress", "done", "Done", "done "};
    for (int i = 0; i < 120; ++i) {
      std::vector<std::string> to;
      for (std::size_t n = pick(4); n > 0; --n) to.push_back(persons[pick(persons.size())]);
      // unique() removes only neighbouring duplicates, so the ids are sorted first.
      std::sort(to.begin(), to.end());
      to.erase(std::unique(to.begin(), to.end()), to.end());
      rows.action("Action " + std::to_string(i), dates[pick(12)], statuses[pick(5)], to);
    }
  }

  // Each record of the list as its get answers it, in the order of the list's statement.
  std::vector<std::string> reference_records(const Kind& kind) {
    std::vector<std::string> ids;
    {
      // The ids are gathered in a block of their own so that the lock is released before the get
      // commands run, as those take the database lock themselves.
      auto db = state.db.lock();
      auto statement = (*db)->prepare(kind.select_all);
      while (*statement->step()) ids.push_back(*statement->text(0));
    }
    std::vector<std::string> records;
    // The answers are kept as raw text, not parsed, because the comparison is byte for byte.
    for (const std::string& id : ids) records.push_back(*app.call(kind.get, json{{"id", id}}));
    return records;
  }

  std::string reference_list(const Kind& kind) {
    std::string list = "[";
    for (const std::string& record : reference_records(kind)) list += (list.size() > 1 ? "," : "") + record;
    return list + "]";
  }

  std::string call(std::string_view name, const json& arguments = json::object()) {
    const Reply reply = app.call(name, arguments);
    EXPECT_TRUE(reply.has_value()) << reply.error();
    return reply.value_or("");
  }

  template <class... Parameter>
  std::int64_t count(const std::string& sql, const Parameter&... parameter) {
    // The lock is held until the return, so this must not be called while the caller already holds
    // it.
    auto db = state.db.lock();
    auto statement = (*db)->prepare(sql);
    (void)statement->bind_all(parameter...);
    EXPECT_TRUE(*statement->step());
    return *statement->int64(0);
  }

  // The dashboard as the record-by-record statements compute it: every count on its own, every
  // action loaded, sorted into the two lists in load order.
  std::string reference_dashboard() {
    const UtcInstant current = UtcInstant::from(now());
    // Seven days of 86,400 seconds. The horizon itself still counts as upcoming.
    const UtcInstant horizon = current + std::chrono::seconds(604'800);
    std::vector<std::string> overdue, upcoming;
    const auto date_of = [](const std::string& action) {
      return json::parse(action)["scheduledDate"].get<std::string>();
    };
    for (const std::string& action : reference_records(kKinds[1])) {
      if (json::parse(action)["status"] == "done") continue;
      const auto scheduled = parse_rfc3339(date_of(action));
      // An action whose date cannot be parsed enters neither list, though actionsCount still
      // includes it.
      if (!scheduled) continue;
      if (*scheduled < current) {
        overdue.push_back(action);
      } else if (*scheduled <= horizon) {
        upcoming.push_back(action);
      }
    }
    // Overdue actions are ordered by the text of the date, not by the instant:
    // "2025-01-05T08:00:00-03:00" comes before "2025-01-05T09:00:00Z" although it is two hours
    // later. The stable sort keeps load order among equal dates. Upcoming actions are not sorted
    // again and stay in the descending order of the list.
    std::stable_sort(overdue.begin(), overdue.end(),
                     [&](const std::string& a, const std::string& b) { return date_of(a) < date_of(b); });
    std::ostringstream out;
    out << R"({"personsCount":)" << count("SELECT COUNT(*) FROM persons") << R"(,"companiesCount":)"
        << count("SELECT COUNT(*) FROM companies") << R"(,"actionsCount":)" << count("SELECT COUNT(*) FROM actions")
        << R"(,"projectsCount":)" << count("SELECT COUNT(*) FROM projects") << R"(,"circleCounts":[)";
    // Persons without a circle appear in none of the four counts.
    for (std::int64_t circle = 1; circle <= 4; ++circle) {
      out << (circle > 1 ? "," : "")
          << count("SELECT COUNT(*) FROM persons WHERE circle_of_relation = ?1", circle);
    }
    const auto write_list = [&out](const std::vector<std::string>& list) {
      out << '[';
      for (std::size_t i = 0; i < list.size(); ++i) out << (i ? "," : "") << list[i];
      out << ']';
    };
    out << R"(],"overdueActions":)";
    write_list(overdue);
    out << R"(,"upcomingActions":)";
    write_list(upcoming);
    // A contact is stale without an action dated on or after the day 90 days back, here
    // 2024-12-10. The comparison is between texts, so an action dated "soon" keeps a person from
    // being stale, while an empty date does not.
    out << R"(,"staleContactsCount":)"
        << count(
               "SELECT COUNT(*) FROM persons p\n"
               "    WHERE NOT EXISTS (\n"
               "        SELECT 1 FROM action_to_persons ap\n"
               "        JOIN actions a ON a.id = ap.action_id\n"
               "        WHERE ap.person_id = p.id\n"
               "        AND a.scheduled_date >= date(?1, '-90 days')\n"
               "    )",
               format_full_date(std::chrono::floor<std::chrono::days>(now())))
        << R"(,"overdueActionsCount":)" << overdue.size() << '}';
    return out.str();
  }

  // Members are initialised in this order: the clock is pinned before the app opens, and the row
  // helper needs the opened state.
  PinnedClock clock{"2025-03-10T12:00:00Z"};
  TestApp app;
  AppState& state = app.open();
  Rows rows{state};
  std::vector<std::string> persons;
  std::vector<std::string> companies;
};

TEST_F(SetBasedReads, ListsAnswerWhatTheRecordByRecordStatementsAnswer) {
  for (const Kind& kind : kKinds) EXPECT_EQ(call(kind.list), reference_list(kind)) << kind.list;
  // An unreadable link value is left out by both.
  rows.run("PRAGMA foreign_keys = OFF");
  // The value names no person, so the insert passes only with foreign keys switched off.
  rows.run("INSERT INTO person_secondary_sources VALUES (?1, X'00')", persons[0]);
  EXPECT_EQ(call("list_persons"), reference_list(kKinds[0]));
}

// The list fails on the row as its get fails: with the error of the first column the record's
// reader would stop at.
TEST_F(SetBasedReads, AnUnreadableRowFailsTheListWithTheErrorOfItsGet) {
  // Two columns are unreadable at once, so the messages agree only if the list and the get stop at
  // the same one.
  rows.run("UPDATE persons SET birthday = X'00', role = X'01', circle_of_relation = NULL WHERE id = ?1", persons[7]);
  EXPECT_EQ(app.fails("list_persons"), app.fails("get_person", {{"id", persons[7]}}));
  // With role and birthday readable again, first_name is the column left to fail.
  rows.run("UPDATE persons SET role = 'ok', birthday = 'x', first_name = X'C3' WHERE id = ?1", persons[7]);
  EXPECT_EQ(app.fails("list_persons"), app.fails("get_person", {{"id", persons[7]}}));
  // The row is chosen by rowid and its id is not known here, so only the start of the message is
  // checked.
  rows.run("UPDATE projects SET description = X'00' WHERE rowid = 3");
  EXPECT_EQ(app.fails("list_projects").rfind("sqlite: ", 0), 0u);
}

TEST_F(SetBasedReads, DashboardAnswersWhatTheRecordByRecordStatementsAnswer) {
  EXPECT_EQ(call("dashboard_stats"), reference_dashboard());
  // More rows that tie on the date; later, when every dated action is overdue.
  for (int i = 0; i < 3; ++i) rows.action("Tie " + std::to_string(i), "2025-01-05T09:00:00Z", "to do", {persons[i]});
  const json stats = json::parse(call("dashboard_stats"));
  // These sizes make sure the comparison has rows to order: the three ties account for three
  // overdue actions, and the seed must supply more.
  EXPECT_GT(stats["overdueActions"].size(), 3u);
  EXPECT_GT(stats["upcomingActions"].size(), 1u);
  EXPECT_EQ(call("dashboard_stats"), reference_dashboard());
  // A second pinned clock moves now past the seeded March dates, which empties the upcoming list
  // and shifts the stale limit to 2025-04-01.
  PinnedClock later{"2025-06-30T00:00:00Z"};
  EXPECT_EQ(call("dashboard_stats"), reference_dashboard());
}

TEST_F(SetBasedReads, ExportHoldsWhatTheListsAnswer) {
  const std::string path = (app.root() / "out" / "dump.json").string();
  call("export_json", {{"path", path}});
  std::ifstream file(path);
  const json dump = json::parse(file);
  // The export is compared as parsed JSON, so its spacing is free. Companies have no reference
  // statement in the table and are held against their own list command.
  EXPECT_EQ(dump["persons"], json::parse(reference_list(kKinds[0])));
  EXPECT_EQ(dump["actions"], json::parse(reference_list(kKinds[1])));
  EXPECT_EQ(dump["projects"], json::parse(reference_list(kKinds[2])));
  EXPECT_EQ(dump["companies"], json::parse(call("list_companies")));
}

}  // namespace
}  // namespace lumevrin
