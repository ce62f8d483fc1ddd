// The shape the four record kinds share, checked once per kind through the dispatch.
#include <regex>
#include <set>

#include "record_fixture.hpp"
#include "support/poison.hpp"

namespace lumevrin::testing {
namespace {

using nlohmann::json;

struct Kind {
  std::string singular;
  std::string plural;
  // The input member that holds the links, its table and the table's (owner, linked) columns.
  std::string link_member;
  std::string link_table;
  std::string owner_column;
  std::string linked_column;
  // The command that creates a record this kind can link to.
  std::string create_linked;
  // An input with a stored member to change, and that member.
  json input;
  std::string changed_member;
  std::string not_found_after_update;
};

const Kind kKinds[] = {
    {"person",
     "persons",
     "secondarySourceIds",
     "person_secondary_sources",
     "person_id",
     "source_id",
     "create_person",
     {{"firstName", "Ada"}, {"lastName", "Lovelace"}},
     "lastName",
     "person not found after update"},
    {"company",
     "companies",
     "projectIds",
     "project_companies",
     "company_id",
     "project_id",
     "create_project",
     {{"name", "Acme"}},
     "name",
     "company not found after update"},
    {"action",
     "actions",
     "toPersonIds",
     "action_to_persons",
     "action_id",
     "person_id",
     "create_person",
     {{"title", "Call"}, {"scheduledDate", "2024-03-05T09:00:00+00:00"}},
     "title",
     "action not found after update"},
    {"project",
     "projects",
     "companyIds",
     "project_companies",
     "project_id",
     "company_id",
     "create_company",
     {{"name", "Apollo"}},
     "name",
     "project not found after update"},
};

class RecordCommands : public RecordTest, public ::testing::WithParamInterface<Kind> {
 protected:
  const Kind& kind() const { return GetParam(); }
  std::string command(const std::string& verb) const {
    return verb + "_" + (verb == "list" ? kind().plural : kind().singular);
  }
  json input_with_links(const json& ids) const {
    json input = kind().input;
    input[kind().link_member] = ids;
    return input;
  }
  // Persons link to persons: a kind's list also holds the records made to be linked.
  json listed(const json& id) {
    for (const auto& record : app_.ok(command("list"))) {
      if (record["id"] == id) return record;
    }
    return nullptr;
  }
  std::size_t count() { return app_.ok(command("list")).size(); }
  std::set<std::string> links_of(const json& record) const {
    return record[kind().link_member].get<std::set<std::string>>();
  }
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.singular; }

INSTANTIATE_TEST_SUITE_P(Kinds, RecordCommands, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return info.param.singular; });

TEST_P(RecordCommands, CreateStoresOneTimestampAFreshIdAndEachLinkOnce) {
  const std::string first = create(kind().create_linked);
  const std::string second = create(kind().create_linked);
  clock_ += std::chrono::milliseconds{250};

  const json created = app_.ok(command("create"), {{"input", input_with_links({first, second, first})}});

  EXPECT_TRUE(std::regex_match(created["id"].get<std::string>(),
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  EXPECT_EQ(created["createdAt"], "2024-03-01T10:00:00.250+00:00");
  EXPECT_EQ(created["updatedAt"], created["createdAt"]);
  EXPECT_EQ(created[kind().link_member].size(), 2u);
  EXPECT_EQ(links_of(created), (std::set<std::string>{first, second}));
  EXPECT_EQ(app_.ok(command("get"), {{"id", created["id"]}}), created);
  EXPECT_EQ(listed(created["id"]), created);
}

TEST_P(RecordCommands, UpdateKeepsCreatedAtAndReplacesEveryLink) {
  const std::string linked = create(kind().create_linked);
  const json created = app_.ok(command("create"), {{"input", input_with_links({linked})}});
  clock_ += std::chrono::hours{1};

  // The input leaves out the link member: the record loses its links.
  json input = kind().input;
  input[kind().changed_member] = "Changed";
  const json updated = app_.ok(command("update"), {{"id", created["id"]}, {"input", input}});

  EXPECT_EQ(updated["createdAt"], "2024-03-01T10:00:00+00:00");
  EXPECT_EQ(updated["updatedAt"], "2024-03-01T11:00:00+00:00");
  EXPECT_EQ(updated[kind().changed_member], "Changed");
  EXPECT_EQ(updated[kind().link_member], json::array());
  EXPECT_EQ(app_.ok(command("get"), {{"id", created["id"]}}), updated);

  // An update that changes nothing still moves updatedAt.
  clock_ += std::chrono::hours{1};
  EXPECT_EQ(app_.ok(command("update"), {{"id", created["id"]}, {"input", input}})["updatedAt"],
            "2024-03-01T12:00:00+00:00");
}

TEST_P(RecordCommands, UnknownIdsAnswerNullExceptOnUpdate) {
  const std::string linked = create(kind().create_linked);
  const json unknown = "00000000-0000-4000-8000-000000000000";
  const std::size_t before = count();

  EXPECT_EQ(app_.ok(command("get"), {{"id", unknown}}), nullptr);
  EXPECT_EQ(app_.ok(command("delete"), {{"id", unknown}}), nullptr);
  EXPECT_EQ(app_.ok(command("delete"), {{"id", unknown}}), nullptr);
  EXPECT_EQ(app_.fails(command("update"), {{"id", unknown}, {"input", input_with_links(json::array())}}),
            kind().not_found_after_update);
  // With a link to write, the owner's foreign key refuses the first link.
  EXPECT_EQ(app_.fails(command("update"), {{"id", unknown}, {"input", input_with_links({linked})}}),
            "sqlite: FOREIGN KEY constraint failed");
  EXPECT_EQ(count(), before);

  const json created = app_.ok(command("create"), {{"input", kind().input}});
  EXPECT_EQ(app_.ok(command("delete"), {{"id", created["id"]}}), nullptr);
  EXPECT_EQ(app_.ok(command("delete"), {{"id", created["id"]}}), nullptr);
  EXPECT_EQ(app_.ok(command("get"), {{"id", created["id"]}}), nullptr);
}

TEST_P(RecordCommands, ALinkToAMissingRecordRollsTheWholeSaveBack) {
  const std::string linked = create(kind().create_linked);
  const std::string missing = "no-such-record";
  const std::size_t before = count();

  EXPECT_EQ(app_.fails(command("create"), {{"input", input_with_links({linked, missing})}}),
            "sqlite: FOREIGN KEY constraint failed");
  EXPECT_EQ(count(), before);
  EXPECT_EQ(query_value("SELECT COUNT(*) FROM " + kind().link_table), 0);

  const json created = app_.ok(command("create"), {{"input", input_with_links({linked})}});
  clock_ += std::chrono::hours{1};
  json input = input_with_links({missing});
  input[kind().changed_member] = "Changed";
  EXPECT_EQ(app_.fails(command("update"), {{"id", created["id"]}, {"input", input}}),
            "sqlite: FOREIGN KEY constraint failed");
  EXPECT_EQ(app_.ok(command("get"), {{"id", created["id"]}}), created);
}

// A caller that takes pieces gets the list as it is written: whole rows in order, about a piece
// at a time, then the rest as the result; together, byte for byte the list answered whole.
TEST_P(RecordCommands, ALongListLeavesInPiecesOfWholeRowsThatMakeUpTheList) {
  constexpr std::size_t kPieceBytes = 64 * 1024;
  struct Recording : ReplyPieces {
    std::vector<std::string> pieces;
    bool piece_full(std::size_t bytes) const override { return bytes >= kPieceBytes; }
    void send(std::string_view rows) override { pieces.emplace_back(rows); }
  } recording;
  json input = kind().input;
  input[kind().changed_member] = "Zo\xC3\xAB " + std::string(3000, 'x');
  create(command("create"), input);
  // A short list is answered whole.
  EXPECT_EQ(app_.call(command("list"), json::object(), &recording), app_.call(command("list"), json::object()));
  EXPECT_TRUE(recording.pieces.empty());
  for (int i = 0; i < 200; ++i) create(command("create"), input);

  const Reply whole = app_.call(command("list"), json::object());
  const Reply rest = app_.call(command("list"), json::object(), &recording);

  ASSERT_TRUE(whole.has_value() && rest.has_value());
  ASSERT_GE(recording.pieces.size(), 2u);
  std::string joined;
  for (const std::string& text : recording.pieces) {
    EXPECT_GE(text.size(), kPieceBytes);
    EXPECT_LT(text.size(), kPieceBytes + 4000);
    joined += (joined.empty() ? "" : ",") + text.substr(1, text.size() - 2);
  }
  if (*rest != "[]") joined += "," + rest->substr(1, rest->size() - 2);
  EXPECT_EQ("[" + joined + "]", *whole);
  EXPECT_EQ(json::parse(*whole).size(), count());
}

// A link list cut short would be sent back by the edit form and delete the links it misses.
TEST_P(RecordCommands, ALinkListThatCannotBeReadToItsEndFailsTheRead) {
  const json created = app_.ok(command("create"), {{"input", kind().input}});
  const std::string id = created["id"];
  // The link table becomes a view whose second row fails while it is stepped.
  sql("PRAGMA foreign_keys = OFF; DROP TABLE " + kind().link_table + "; PRAGMA foreign_keys = ON;" +
      "CREATE TABLE raw_links (owner TEXT, linked TEXT);" + "INSERT INTO raw_links VALUES ('" + id + "', 'a'), ('" +
      id + "', 'b');" + "CREATE VIEW " + kind().link_table + " AS SELECT owner AS " + kind().owner_column +
      ", CASE linked WHEN 'b' THEN json('{') ELSE linked END AS " + kind().linked_column + " FROM raw_links;");

  EXPECT_EQ(app_.fails(command("get"), {{"id", id}}), "sqlite: malformed JSON");
  EXPECT_EQ(app_.fails(command("list")), "sqlite: malformed JSON");
}

TEST_P(RecordCommands, APoisonedLockRefusesAllFiveCommands) {
  const json created = app_.ok(command("create"), {{"input", kind().input}});
  testing::poison(state_->db);
  const std::pair<std::string, json> calls[] = {
      {"list", json::object()},
      {"get", {{"id", created["id"]}}},
      {"create", {{"input", kind().input}}},
      {"update", {{"id", created["id"]}, {"input", kind().input}}},
      {"delete", {{"id", created["id"]}}},
  };
  for (const auto& [verb, arguments] : calls) {
    EXPECT_EQ(app_.fails(command(verb), arguments), "db lock poisoned") << command(verb);
  }
}

}  // namespace
}  // namespace lumevrin::testing
