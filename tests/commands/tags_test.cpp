/*
 * Runs the tag commands against a program with an open database and checks their replies, and in
 * places the link rows behind them. The Tags cases deal with tags themselves. The TagLinks cases
 * run once for persons and once for companies, taking table names, command names and argument keys
 * from a TaggedKind, so one body covers both. Each of them starts with two owners and three tags
 * but no links.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "annotations/annotations_fixture.hpp"

namespace lumevrin {
namespace {

using nlohmann::json;
using testing::AnnotationsTest;

using Tags = AnnotationsTest;

// Keeps the order of the reply, so comparing the result also checks how the command sorts.
std::vector<std::string> names_of(const json& tags) {
  std::vector<std::string> names;
  for (const auto& tag : tags) names.push_back(tag["name"]);
  return names;
}

TEST_F(Tags, CreateAnswersWhatItStoresAndNamesStayUnique) {
  EXPECT_EQ(app.ok("list_tags"), json::array());
  // With the clock held at this second, createdAt is a fixed text: 1,700,000,000 seconds after
  // 1970 is 2023-11-14 22:13:20 UTC.
  pin_clock(1'700'000'000);
  const json created = app.ok("create_tag", {{"input", {{"name", "beta"}, {"color", "#6366f1"}}}});
  EXPECT_EQ(created["name"], "beta");
  EXPECT_EQ(created["color"], "#6366f1");
  EXPECT_EQ(created["createdAt"], "2023-11-14T22:13:20+00:00");
  app.ok("create_tag", {{"input", {{"name", "alpha"}}}});
  app.ok("create_tag", {{"input", {{"name", "Alpha"}}}});

  const json tags = app.ok("list_tags");
  // The tags were made as beta, alpha, Alpha, so this order comes from sorting by name, capitals
  // first. Names that differ in case alone are two tags.
  EXPECT_EQ(names_of(tags), (std::vector<std::string>{"Alpha", "alpha", "beta"}));
  EXPECT_EQ(tags[2], created);

  EXPECT_EQ(app.fails("create_tag", {{"input", {{"name", "beta"}}}}), "sqlite: UNIQUE constraint failed: tags.name");
  // A missing name is stored as the empty string. That counts as a name like another, so a second
  // unnamed tag breaks the UNIQUE constraint.
  const json unnamed = app.ok("create_tag", {{"input", json::object()}});
  EXPECT_EQ(unnamed["name"], "");
  EXPECT_EQ(unnamed["color"], nullptr);
  EXPECT_EQ(app.fails("create_tag", {{"input", json::object()}}), "sqlite: UNIQUE constraint failed: tags.name");
  // Three named tags and one unnamed; the two refused calls added nothing.
  EXPECT_EQ(app.ok("list_tags").size(), 4u);
}

TEST_F(Tags, UpdateRewritesNameAndColourAndKeepsCreatedAt) {
  const json tag = app.ok("create_tag", {{"input", {{"name", "lead"}, {"color", "#ff0000"}}}});
  app.ok("create_tag", {{"input", {{"name", "client"}}}});

  // The input leaves the colour out, and the update clears it to null instead of keeping #ff0000.
  const json renamed = app.ok("update_tag", {{"id", tag["id"]}, {"input", {{"name", "prospect"}}}});
  EXPECT_EQ(renamed, (json{{"id", tag["id"]}, {"name", "prospect"}, {"color", nullptr}, {"createdAt", tag["createdAt"]}}));

  EXPECT_EQ(app.fails("update_tag", {{"id", tag["id"]}, {"input", {{"name", "client"}}}}),
            "sqlite: UNIQUE constraint failed: tags.name");
  // An unknown id is an error here, whereas delete_tag answers null for a tag that is already
  // gone.
  EXPECT_EQ(app.fails("update_tag", {{"id", "no-such-tag"}, {"input", {{"name", "ghost"}}}}),
            "sqlite: Query returned no rows");
  EXPECT_EQ(names_of(app.ok("list_tags")), (std::vector<std::string>{"client", "prospect"}));
}

// Persons and companies carry tags through the same commands; every case runs for both.
struct TaggedKind {
  // Where SetUp adds the owners; it also ends the name of each test instance.
  const char* table;
  const char* link_table;
  // The argument that carries the owner's id, for both the get and the set command.
  const char* owner_key;
  const char* get;
  const char* set;
  // The command that answers an object from owner id to a list of tag ids, leaving out owners
  // without tags.
  const char* map;
  // GoogleTest finds this function by argument lookup and prints the table's name for a parameter
  // instead of its raw bytes.
  friend void PrintTo(const TaggedKind& kind, std::ostream* out) { *out << kind.table; }
};

class TagLinks : public AnnotationsTest, public ::testing::WithParamInterface<TaggedKind> {
 protected:
  void SetUp() override {
    add_owner(GetParam().table, "owner-1");
    add_owner(GetParam().table, "owner-2");
    for (const char* name : {"vip", "board", "investor"}) {
      // The id is known only from the reply, so it is kept under the tag's name for the tests to
      // use.
      ids[name] = app.ok("create_tag", {{"input", {{"name", name}}}})["id"];
    }
  }

  // For sets that must succeed; a test that expects a refusal calls app.fails itself.
  json set(const std::string& owner, const std::vector<std::string>& tag_ids) {
    return app.ok(GetParam().set, {{GetParam().owner_key, owner}, {"tagIds", tag_ids}});
  }
  std::vector<std::string> tag_names_of(const std::string& owner) {
    return names_of(app.ok(GetParam().get, {{GetParam().owner_key, owner}}));
  }

  // Tag name to tag id. Reading it with [] adds an empty id for a name SetUp did not create, so a
  // misspelt name does not stop the test at that point.
  std::map<std::string, std::string> ids;
};

TEST_P(TagLinks, SetReplacesTheLinksAndTheMapFollows) {
  EXPECT_EQ(app.ok(GetParam().map), json::object());
  // The id of vip is given twice but linked once, and the names come back sorted, not in the order
  // given.
  EXPECT_EQ(set("owner-1", {ids["vip"], ids["board"], ids["vip"]}), nullptr);
  EXPECT_EQ(tag_names_of("owner-1"), (std::vector<std::string>{"board", "vip"}));
  EXPECT_EQ(set("owner-2", {ids["investor"]}), nullptr);

  json map = app.ok(GetParam().map);
  ASSERT_EQ(map.size(), 2u);
  // Compared as sets, so the order of the ids within one owner is not part of the check.
  EXPECT_EQ(std::set<std::string>(map["owner-1"].begin(), map["owner-1"].end()),
            (std::set<std::string>{ids["vip"], ids["board"]}));
  EXPECT_EQ(map["owner-2"], json::array({ids["investor"]}));

  EXPECT_EQ(set("owner-1", {ids["investor"]}), nullptr);
  EXPECT_EQ(tag_names_of("owner-1"), (std::vector<std::string>{"investor"}));
  EXPECT_EQ(set("owner-1", {}), nullptr);
  EXPECT_EQ(tag_names_of("owner-1"), std::vector<std::string>{});
  // An unknown owner passes with an empty list because there is no link row for the foreign key to
  // refuse. With a tag in the list the same owner fails, as the next test shows.
  EXPECT_EQ(set("no-such-owner", {}), nullptr);
  EXPECT_EQ(tag_names_of("no-such-owner"), std::vector<std::string>{});
  EXPECT_EQ(app.ok(GetParam().map), (json{{"owner-2", {ids["investor"]}}}));
}

TEST_P(TagLinks, AFailingSetKeepsTheOldTags) {
  set("owner-1", {ids["vip"], ids["board"]});
  // One good id stands beside an unknown one. The set must work as a whole: owner-1 keeps board
  // and vip, and does not end up with investor or with nothing.
  EXPECT_EQ(app.fails(GetParam().set, {{GetParam().owner_key, "owner-1"}, {"tagIds", {ids["investor"], "no-such-tag"}}}),
            "sqlite: FOREIGN KEY constraint failed");
  EXPECT_EQ(app.fails(GetParam().set, {{GetParam().owner_key, "no-such-owner"}, {"tagIds", {ids["vip"]}}}),
            "sqlite: FOREIGN KEY constraint failed");
  EXPECT_EQ(tag_names_of("owner-1"), (std::vector<std::string>{"board", "vip"}));
  // Nothing is left open: the next write commits on its own.
  EXPECT_EQ(set("owner-2", {ids["vip"]}), nullptr);
  // Two links of owner-1 and one of owner-2; the refused sets left no row.
  EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + GetParam().link_table), 3);
}

TEST_P(TagLinks, DeletingATagTakesItOffEveryOwner) {
  set("owner-1", {ids["vip"], ids["board"]});
  set("owner-2", {ids["vip"]});
  EXPECT_EQ(app.ok("delete_tag", {{"id", ids["vip"]}}), nullptr);
  // Deleting the same tag again changes nothing and still answers null.
  EXPECT_EQ(app.ok("delete_tag", {{"id", ids["vip"]}}), nullptr);
  EXPECT_EQ(tag_names_of("owner-1"), (std::vector<std::string>{"board"}));
  // owner-2 had only vip, so it drops out of the map altogether.
  EXPECT_EQ(app.ok(GetParam().map), (json{{"owner-1", {ids["board"]}}}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TagLinks,
    ::testing::Values(
        TaggedKind{"persons", "person_tags", "personId", "get_person_tags", "set_person_tags", "get_all_person_tag_ids"},
        TaggedKind{"companies", "company_tags", "companyId", "get_company_tags", "set_company_tags", "get_all_company_tag_ids"}),
    [](const auto& info) { return std::string(info.param.table); });

TEST_F(Tags, TheMapSkipsRowsThatAreNotText) {
  add_owner("persons", "p1");
  const std::string tag = app.ok("create_tag", {{"input", {{"name", "vip"}}}})["id"];
  // Foreign keys off for a moment: only a damaged file holds such a row.
  sql("PRAGMA foreign_keys = OFF; INSERT INTO person_tags VALUES ('p1', '" + tag +
      "'), (X'00', 'x'); PRAGMA foreign_keys = ON;");
  // SQLite stores a blob as a blob whatever the column's type, so the second row has an owner id
  // that is not text. It is passed over, and the good row is still answered.
  EXPECT_EQ(app.ok("get_all_person_tag_ids"), (json{{"p1", {tag}}}));
}

}  // namespace
}  // namespace lumevrin
