/*
 * Follows one entity's note through reading, upserting and deleting, checking the returned JSON
 * against the rows. An entity, meaning type and id together, has at most one note, so an upsert
 * has to find the existing row before it decides between changing and inserting.
 */
#include <gtest/gtest.h>

#include "annotations_fixture.hpp"

namespace lumevrin {
namespace {

using nlohmann::json;
using testing::AnnotationsTest;

using Notes = AnnotationsTest;

const json kPerson = {{"entityType", "person"}, {"entityId", "p1"}};

// Works on a copy of kPerson, which get_note takes as its whole arguments while upsert_note wants
// it nested under "input".
json note_input(const std::string& content) {
  json input = kPerson;
  input["content"] = content;
  return {{"input", input}};
}

TEST_F(Notes, ASecondUpsertKeepsIdAndCreationTime) {
  EXPECT_EQ(app.ok("get_note", kPerson), nullptr);
  pin_clock(1'700'000'000);
  const json first = app.ok("upsert_note", note_input("met at the fair"));
  EXPECT_EQ(first["createdAt"], "2023-11-14T22:13:20+00:00");
  EXPECT_EQ(first["updatedAt"], first["createdAt"]);
  EXPECT_EQ(app.ok("get_note", kPerson), first);

  // Sixty seconds later, updatedAt moves from 22:13:20 to 22:14:20 while createdAt stays.
  pin_clock(1'700'000'060);
  const json second = app.ok("upsert_note", note_input("call back in May"));
  const json expected = {{"id", first["id"]},           {"entityType", "person"},
                         {"entityId", "p1"},            {"content", "call back in May"},
                         {"createdAt", first["createdAt"]}, {"updatedAt", "2023-11-14T22:14:20+00:00"}};
  EXPECT_EQ(second, expected);
  EXPECT_EQ(app.ok("get_note", kPerson), expected);
  EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1);
  EXPECT_EQ(app.ok("get_note", {{"entityType", "company"}, {"entityId", "p1"}}), nullptr);
}

TEST_F(Notes, DeleteThenUpsertStartsANewNote) {
  const json first = app.ok("upsert_note", {{"input", kPerson}});
  EXPECT_EQ(first["content"], "");
  EXPECT_EQ(app.ok("delete_note", {{"id", "no-such-note"}}), nullptr);
  EXPECT_EQ(app.ok("delete_note", {{"id", first["id"]}}), nullptr);
  EXPECT_EQ(app.ok("get_note", kPerson), nullptr);
  EXPECT_NE(app.ok("upsert_note", note_input("again"))["id"], first["id"]);
}

TEST_F(Notes, AnUnreadableNoteIsAnErrorNotASecondNote) {
  // The blob sits in created_at, which the upsert reads back to keep it. Taking that read error
  // for "no note" would insert a second row.
  sql("INSERT INTO notes VALUES ('n1', 'person', 'p1', 'old', X'00', 't');");
  EXPECT_EQ(app.fails("upsert_note", note_input("new")), "sqlite: Invalid column type Blob at index: 1, name: created_at");
  EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1);
}

}  // namespace
}  // namespace lumevrin
