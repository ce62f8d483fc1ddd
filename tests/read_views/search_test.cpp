#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

#include "core/text_case.hpp"

#include "read_views/rows.hpp"
#include "support/connection_peer.hpp"
#include "support/poison.hpp"
#include "support/test_app.hpp"

namespace lumevrin {
namespace {

using nlohmann::json;
using testing::Rows;
using testing::TestApp;

// "title" of each hit, or "kind:title" when `with_kind`.
std::vector<std::string> titles(const json& hits, bool with_kind = false) {
  std::vector<std::string> out;
  for (const json& hit : hits) {
    out.push_back((with_kind ? hit["entityType"].get<std::string>() + ":" : "") + hit["title"].get<std::string>());
  }
  return out;
}

class Search : public ::testing::Test {
 protected:
  json search(std::string_view query) { return app.ok("global_search", {{"query", query}}); }

  TestApp app;
  AppState& state = app.open();
  Rows rows{state};
};

TEST_F(Search, BlankQueriesAnswerNothingWithoutTheDatabase) {
  rows.person("Ann", "Lee");
  testing::poison(state.db);
  for (const char* query : {"", " ", "\t\n ", "\u3000\u00a0\u2028"}) EXPECT_EQ(search(query), json::array()) << query;
  EXPECT_EQ(app.fails("global_search", {{"query", "a"}}), "db lock poisoned");
}

// A NUL once reached the index's query as it was and failed the search with "unterminated
// string"; it is a character like another, which no stored text holds here.
TEST_F(Search, ANulInTheQueryIsAnsweredLikeAnyCharacter) {
  rows.person("Ann", "Lee");
  for (const std::string query : {std::string("ann\0lee", 7), std::string("lee\0", 4), std::string("\0ann", 4)}) {
    EXPECT_EQ(search(query), json::array());
  }
  EXPECT_EQ(titles(search("ann")), std::vector<std::string>{"Ann Lee"});
}

TEST_F(Search, GroupsKindsInOrderTenAtMostEach) {
  rows.project("zeta project", "Active");
  rows.action("zeta call", "2025-03-01T10:00:00Z");
  rows.company("zeta corp");
  for (const char* last : {"k", "j", "i", "h", "g", "f", "e", "d", "c", "b", "a"}) rows.person("zeta", last);

  EXPECT_EQ(
      titles(search("zeta"), true),
      (std::vector<std::string>{"person:zeta a", "person:zeta b", "person:zeta c", "person:zeta d", "person:zeta e",
                                "person:zeta f", "person:zeta g", "person:zeta h", "person:zeta i", "person:zeta j",
                                "company:zeta corp", "action:zeta call", "project:zeta project"}));
}

TEST_F(Search, WildcardsAndOrders) {
  rows.person("bob", "Ray");
  rows.person("Zed", "Arm");
  rows.person("Ann", "Lee");
  rows.company("beta");
  rows.company("Acme", "Retail");
  rows.company("");  // nothing searched holds a character
  for (const char* date : {"2025-01-01", "2025-03-01T09:00:00Z", "2025-02-01T09:00:00+01:00"}) {
    rows.action(std::string("call on ") + date, date);
  }
  rows.project("Launch", "Active");
  rows.project("", "");

  // Binary order: capitals before lower case; actions latest text first.
  const std::vector<std::string> everything{"person:Ann Lee",
                                            "person:Zed Arm",
                                            "person:bob Ray",
                                            "company:",
                                            "company:Acme",
                                            "company:beta",
                                            "action:call on 2025-03-01T09:00:00Z",
                                            "action:call on 2025-02-01T09:00:00+01:00",
                                            "action:call on 2025-01-01",
                                            "project:",
                                            "project:Launch"};
  EXPECT_EQ(titles(search("%"), true), everything);
  auto some_text = everything;
  std::erase(some_text, "company:");
  std::erase(some_text, "project:");
  EXPECT_EQ(titles(search("_"), true), some_text);
  EXPECT_EQ(titles(search("a_m")), (std::vector<std::string>{"Zed Arm", "Acme"}));
  EXPECT_EQ(titles(search("100%")), std::vector<std::string>{});
}

TEST_F(Search, MatchesSubstringsWithoutRegardToCase) {
  rows.person("Ann", "Lee", "Head of Sales", {}, "ann.lee@example.com");
  rows.person("Anna", "Berg", {}, "Research");
  rows.person("Joe", "Ray", {}, {}, "JOE@WORK.TEST");
  rows.person("Émile", "Zola");
  rows.person("élise", "Roy");
  rows.person("σοφία", "Παππά");
  rows.action("οδυσσευς", "2025-03-01", "to do");
  rows.company("Globex", "Energy");
  rows.project("Rollout", "On hold");

  const struct {
    const char* query;
    std::vector<std::string> found;
  } cases[] = {
      {"ANN", {"Ann Lee", "Anna Berg"}},
      {"ann ", {"Ann Lee"}},        // the untrimmed blank must match
      {"n l", {"Ann Lee"}},         // across the blank of the full name
      {"SALES", {"Ann Lee"}},       // role
      {"search", {"Anna Berg"}},    // department
      {"@work.test", {"Joe Ray"}},  // e-mail: searched, not shown
      {"energy", {"Globex"}},       // sector
      {"HOLD", {"Rollout"}},        // project status
      {"TO DO", {"οδυσσευς"}},      // action status
      {"ÉLISE", {"élise Roy"}},     // lower-cased beyond ASCII
      {"ΣΟΦΊΑ", {"σοφία Παππά"}},
      {"ΟΔΥΣΣΕΥΣ", {"οδυσσευς"}},  // a closing sigma takes its final form
      {"émile", {"Émile Zola"}},  // both sides folded by the same rules
      {"Émile", {"Émile Zola"}},
      {"ÉMILE ZO", {"Émile Zola"}},
      {"mile zo", {"Émile Zola"}},
  };
  for (const auto& c : cases) EXPECT_EQ(titles(search(c.query)), c.found) << c.query;
}

TEST_F(Search, AccentedCapitalsAreFoundInEitherCase) {
  rows.person("Élodie", "Martin");
  rows.company("ÉTS Durand");
  for (const char* query : {"élodie", "ÉLODIE", "Élodie", "éLoDiE", "lodie"}) {
    EXPECT_EQ(titles(search(query)), std::vector<std::string>{"Élodie Martin"}) << query;
  }
  for (const char* query : {"éts", "ÉTS d"}) {
    EXPECT_EQ(titles(search(query)), std::vector<std::string>{"ÉTS Durand"}) << query;
  }
}

// The answer the search's rule gives, read by SQLite's own LIKE over texts folded by the program's
// rule: every row checked, in the answer order, ten at most per kind.
class SearchRule : public Search {
 protected:
  static void fold(sqlite3_context* context, int, sqlite3_value** values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const std::string folded = lower_case(std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(values[0]))));
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
  }

  std::vector<std::string> expected(std::string_view query) {
    static const std::pair<const char*, const char*> kinds[] = {
        {"person",
         "SELECT id FROM persons WHERE test_fold(first_name || ' ' || last_name) LIKE ?1"
         " OR test_fold(coalesce(role,'')) LIKE ?1 OR test_fold(coalesce(department,'')) LIKE ?1"
         " OR test_fold(coalesce(professional_email,'')) LIKE ?1"
         " ORDER BY first_name || ' ' || last_name, id LIMIT 10"},
        {"company",
         "SELECT id FROM companies WHERE test_fold(name) LIKE ?1 OR test_fold(coalesce(sector,'')) LIKE ?1"
         " ORDER BY name, id LIMIT 10"},
        {"action",
         "SELECT id FROM actions WHERE test_fold(title) LIKE ?1 OR test_fold(coalesce(status,'')) LIKE ?1"
         " ORDER BY scheduled_date DESC, id LIMIT 10"},
        {"project",
         "SELECT id FROM projects WHERE test_fold(name) LIKE ?1 OR test_fold(status) LIKE ?1"
         " ORDER BY name, id LIMIT 10"},
    };
    auto db = state.db.lock();
    sqlite3_create_function_v2(sqlite::ConnectionPeer::handle(**db), "test_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               nullptr, fold, nullptr, nullptr, nullptr);
    std::vector<std::string> ids;
    for (const auto& [kind, sql] : kinds) {
      auto statement = (*db)->prepare(sql);
      EXPECT_TRUE(statement.has_value());
      (void)statement->bind(1, "%" + lower_case(query) + "%");
      while (*statement->step()) ids.push_back(std::string(kind) + ":" + *statement->text(0));
    }
    return ids;
  }

  std::vector<std::string> answered(std::string_view query) {
    std::vector<std::string> ids;
    for (const json& hit : search(query)) ids.push_back(hit["entityType"].get<std::string>() + ":" + hit["id"].get<std::string>());
    return ids;
  }
};

// Rare and common names (more than the index hands over as candidates), ties, NULLs and
// letters that the index does not fold: every way of reading gives the rule's answer.
TEST_F(SearchRule, EveryQueryAnswersWhatTheRuleGives) {
  std::mt19937 random(11);
  const char* firsts[] = {"Marie", "Martin", "Élodie", "ÉMILE", "Zoé", "İlker", "ᲐᲑᲒ", "Anna", "marc"};
  const char* lasts[] = {"Martin", "Dupont", "Mar%tin", "Lefèvre", "ΟΔΥΣΣΕΥΣ", "O'Neil", "Roy"};
  rows.run("BEGIN");
  for (int i = 0; i < 1200; ++i) {
    const testing::Text role = i % 4 == 0 ? testing::Text{} : testing::Text{i % 3 ? "Responsable marché" : ""};
    rows.person(firsts[random() % 9], lasts[random() % 7], role, i % 5 ? testing::Text{} : testing::Text{"Ventes"},
                "p" + std::to_string(i) + "@exemple.fr");
  }
  for (int i = 0; i < 30; ++i) rows.company(i % 2 ? "Marée Haute" : "Acme", i % 3 ? "Énergie" : "Retail");
  for (int i = 0; i < 700; ++i) {
    rows.action("Appel à " + std::string(firsts[random() % 9]), "2025-03-" + std::to_string(10 + i % 3),
                i % 2 ? "done" : "to do");
  }
  for (int i = 0; i < 15; ++i) rows.project(i % 2 ? "Lancement" : "Marché", i % 3 ? "Active" : "Inactive");
  // Many rows the index finds that all sort late, after more rows than the walk reads for them.
  for (int i = 0; i < 2100; ++i) rows.person("Aaa", "Filler " + std::to_string(i));
  for (int i = 0; i < 600; ++i) rows.person("Zzz", i % 50 ? "Late" : "Late qq");
  // Rare letters, one of them only at the end of a text, one text of a single letter.
  rows.person("Anne", "NOËL");
  rows.person("Q", "Ÿ");
  rows.company("Zq");
  rows.run("COMMIT");

  const char* queries[] = {"mar", "MARTIN", "élodie", "ÉLODIE", "é", "m", "ma", "%", "_", "r%t", "a_m", "ΟΔΥΣ",
                           "οδυσσευς", "i̇lker", "ilker", "აბგ", "ᲐᲑᲒ", "o'neil", "\"", "p1@", "march", "zzz",
                           "done", "to do", "acti", "énergie", "ventes", "xq", "e d", "ël", "ËL", "q", "ÿ", "zq", "l%ë",
                           "zzz%qq", "late q", "ς", "Σ", "ΣΣ",
                           // Many rows found that the rule turns down: all of them, or all but a few.
                           "fil%aaa", "ler%2"};
  for (const char* query : queries) EXPECT_EQ(answered(query), expected(query)) << query;

  // Rowids far apart, as a file written elsewhere may hold them.
  rows.run("UPDATE persons SET rowid = rowid + 1099511627776 WHERE first_name = 'Marie' OR last_name LIKE 'Filler 7%'"
           " OR last_name = 'Late qq'");
  for (const char* query : queries) EXPECT_EQ(answered(query), expected(query)) << "far rowids: " << query;
}

// A run found in more rows than the index hands over is remembered as common; once most of its
// rows are gone, its answers are still the rule's.
TEST_F(SearchRule, ARunFoundCommonIsAnsweredByTheRuleAfterItsRowsGo) {
  rows.run("BEGIN");
  for (int i = 0; i < 20'100; ++i) rows.person("Eve", "Filler " + std::to_string(i));
  rows.run("COMMIT");
  EXPECT_EQ(answered("_e"), expected("_e"));

  rows.run("DELETE FROM persons WHERE last_name <> 'Filler 7'");
  rows.person("Zoe", "Lee");
  rows.person("Ana", "E");
  rows.person("Eric", "Roy");
  for (const char* query : {"_e", "e", "e_", "%e%r", "ee"}) EXPECT_EQ(answered(query), expected(query)) << query;
}

TEST_F(Search, SubtitlesLeaveOutOnlyNulls) {
  const struct {
    std::optional<std::string> first, second, subtitle;
  } parts[] = {
      {"Sales", {}, "Sales"},
      {{}, "R&D", "R&D"},
      {"Dev", "R&D", "Dev \u00B7 R&D"},
      {"", "Sales", " \u00B7 Sales"},  // an empty text is kept beside the separator
      {"", {}, {}},
      {{}, {}, {}},
  };
  for (const auto& p : parts) {
    const std::string name = p.subtitle.value_or("none") + "|" + p.first.value_or("-") + p.second.value_or("-");
    rows.run("DELETE FROM persons");
    rows.run("DELETE FROM companies");
    rows.person("x", name, p.first, p.second);
    rows.company(name, p.first, p.second);
    const json hits = search(name);
    ASSERT_EQ(hits.size(), 2u) << name;
    for (const json& hit : hits) EXPECT_EQ(hit["subtitle"], p.subtitle ? json(*p.subtitle) : json()) << name;
  }
}

TEST_F(Search, ActionSubtitleCarriesTheDatePartProjectTheStatus) {
  const struct {
    const char* scheduled_date;
    const char* subtitle;
  } dates[] = {
      {"2025-03-14T09:30:00+00:00", "to do \u00B7 2025-03-14"},
      {"2025-03-14", "to do \u00B7 2025-03-14"},
      {"2025-03-14 ", "to do \u00B7 2025-03-14"},
      {"soon", "to do \u00B7 soon"},
      {"", "to do \u00B7 "},
      {"2025-03-1\u00E9 later", "to do \u00B7 2025-03-1\u00E9 later"},  // the cut would split é
  };
  for (const auto& d : dates) {
    rows.run("DELETE FROM actions");
    rows.action("review", d.scheduled_date);
    EXPECT_EQ(search("review").at(0)["subtitle"], d.subtitle) << d.scheduled_date;
  }
  rows.project("Empty status", "");
  EXPECT_EQ(search("empty status").at(0)["subtitle"], "");
}

TEST_F(Search, WritesCompactHitsInMemberOrder) {
  const std::string id = rows.person("Ann", "Lee");
  const Reply reply = app.call("global_search", json{{"query", "ann"}});
  ASSERT_TRUE(reply.has_value()) << reply.error();
  EXPECT_EQ(*reply, R"([{"id":")" + id + R"(","entityType":"person","title":"Ann Lee","subtitle":null}])");
}

TEST_F(Search, AnUnreadableRowFailsTheWholeSearch) {
  rows.person("Ann", "Lee");
  rows.run("INSERT INTO companies (id, name, created_at, updated_at) VALUES ('c1', 'Ann Corp', 'c', 'u')");
  rows.run("UPDATE companies SET sector = X'00'");
  EXPECT_EQ(app.fails("global_search", {{"query", "ann"}}).rfind("sqlite: ", 0), 0u);
}

}  // namespace
}  // namespace lumevrin
