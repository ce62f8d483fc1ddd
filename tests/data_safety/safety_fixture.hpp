#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app_state.hpp"
#include "support/file_bytes.hpp"
#include "support/test_app.hpp"

namespace lumevrin::testing {

// What a damaged database would change: the rows of every record table, the file's own check
// and its links to missing records, read from a freshly opened connection.
struct DatabaseFacts {
  std::map<std::string, int64_t> rows;
  std::string integrity;
  int64_t broken_links = 0;
  bool operator==(const DatabaseFacts&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const DatabaseFacts& facts) {
  for (const auto& [table, count] : facts.rows) out << table << "=" << count << " ";
  return out << "integrity=" << facts.integrity << " broken_links=" << facts.broken_links;
}

// The facts of the database behind `db`.
inline DatabaseFacts facts_of(sqlite::Connection& db) {
  DatabaseFacts facts;
  for (const char* table :
       {"persons", "companies", "projects", "actions", "attachments", "action_to_persons", "project_companies"}) {
    auto statement = db.prepare(std::string("SELECT COUNT(*) FROM ") + table);
    EXPECT_TRUE(statement && *statement->step()) << table;
    facts.rows[table] = statement ? *statement->int64(0) : -1;
  }
  auto check = db.prepare("PRAGMA integrity_check");
  EXPECT_TRUE(check && *check->step());
  facts.integrity = check ? *check->text(0) : "";
  auto links = db.prepare("SELECT COUNT(*) FROM pragma_foreign_key_check");
  EXPECT_TRUE(links && *links->step());
  facts.broken_links = links ? *links->int64(0) : -1;
  EXPECT_EQ(facts.broken_links, 0);
  return facts;
}

// A seeded database of a person, a company, a project, an action and an attachment, and ways
// to check that a hostile call left it whole.
class SafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = &app_.open();
    const std::string company = create("create_company", {{"name", "Acme"}});
    person_ = create("create_person", {{"firstName", "Ada"}, {"lastName", "Lovelace"}, {"currentCompanyId", company}});
    create("create_project", {{"name", "Engine"}, {"companyIds", {company}}});
    create("create_action",
           {{"title", "Call"}, {"scheduledDate", "2024-06-01T09:00:00.000Z"}, {"toPersonIds", {person_}}});
    write_file("notes.txt", "attached notes");
    attachment_ = app_.ok("add_attachment",
                          {{"entityType", "person"}, {"entityId", person_}, {"sourcePath", path("notes.txt")}})["id"]
                      .get<std::string>();
    seeded_ = facts();
  }

  AppState& state() { return *app_.state(); }
  std::string path(const std::string& name) const { return (app_.root() / name).string(); }
  void write_file(const std::string& name, const std::string& content) const {
    write_file_bytes(app_.root() / name, content);
  }

  std::string create(std::string_view command, const nlohmann::json& input) {
    return app_.ok(command, {{"input", input}})["id"].get<std::string>();
  }

  // Closes the program's state and opens the recorded database again, as the next start does.
  AppState& restart() {
    app_.manage(nullptr);
    return app_.open();
  }

  DatabaseFacts facts() {
    auto db = lock_db(state());
    return facts_of(**db);
  }

  // The seeded data, whole, both in the running program and after a restart.
  void expect_unchanged() {
    EXPECT_EQ(facts(), seeded_);
    restart();
    EXPECT_EQ(facts(), seeded_);
  }

  TestApp app_;
  AppState* state_ = nullptr;
  std::string person_;
  std::string attachment_;
  DatabaseFacts seeded_;
};

}  // namespace lumevrin::testing
