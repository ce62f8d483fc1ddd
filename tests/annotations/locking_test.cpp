/*
 * Poisons the database lock and sends the tag, note and attachment commands one after another,
 * expecting the same error from each. Several calls name ids that do not exist, so the lock error
 * also shows that the lock is checked before the row is looked up.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "annotations_fixture.hpp"
#include "support/poison.hpp"

namespace lumevrin {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::AnnotationsTest;

using PoisonedLock = AnnotationsTest;

// A command that died holding the lock may have left the connection half-way through a change.
TEST_F(PoisonedLock, EveryCommandRefusesAndAddingLeavesNoCopy) {
  // A real, readable source, so that adding cannot fail for want of a file and the empty store
  // checked below means something.
  const fs::path source = app.root() / "a.txt";
  std::ofstream(source) << "a";
  const json entity = {{"entityType", "person"}, {"entityId", "p1"}};
  const std::vector<std::pair<const char*, json>> calls = {
      {"list_tags", json::object()},
      {"create_tag", {{"input", {{"name", "vip"}}}}},
      {"update_tag", {{"id", "t"}, {"input", {{"name", "vip"}}}}},
      {"delete_tag", {{"id", "t"}}},
      {"get_person_tags", {{"personId", "p"}}},
      {"set_person_tags", {{"personId", "p"}, {"tagIds", json::array()}}},
      {"get_company_tags", {{"companyId", "c"}}},
      {"set_company_tags", {{"companyId", "c"}, {"tagIds", json::array()}}},
      {"get_all_person_tag_ids", json::object()},
      {"get_all_company_tag_ids", json::object()},
      {"get_note", entity},
      {"upsert_note", {{"input", entity}}},
      {"delete_note", {{"id", "n"}}},
      {"list_attachments", entity},
      {"add_attachment", {{"entityType", "person"}, {"entityId", "p1"}, {"sourcePath", source.string()}}},
      {"delete_attachment", {{"id", "a"}}},
      {"open_attachment", {{"id", "a"}}},
  };
  // Comes after the setup: from here on the fixture's SQL helpers cannot get the connection
  // either, so the remaining checks look at the disk and the opener.
  testing::poison(state.db);
  for (const auto& [name, arguments] : calls) {
    EXPECT_EQ(app.fails(name, arguments), "db lock poisoned") << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(state.db_path.parent_path() / "attachments"), fs::directory_iterator()),
            0);
  EXPECT_TRUE(app.recording_opener().opened.empty());
}

}  // namespace
}  // namespace lumevrin
