/*
 * Runs the JSON export command on an empty database, on golden records and under failures,
 * comparing the file it leaves. The exact text is pinned only for the empty document; with
 * records, the parsed lists are compared by id and a few fields. Each failure case expects an
 * earlier dump to keep its bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/exchange_fixture.hpp"
#include "support/file_size_limit.hpp"
#include "support/poison.hpp"

namespace lumevrin {
namespace {

using testing::write_file_bytes;

using JsonExport = testing::ExchangeTest;

// Keeps the order of the list, so comparing the result checks sorting as well as content. A record
// without an id throws and fails the test.
std::vector<std::string> ids_of(const nlohmann::json& records) {
  std::vector<std::string> ids;
  for (const auto& record : records) ids.push_back(record.at("id"));
  return ids;
}

TEST_F(JsonExport, AnEmptyDatabaseGivesFourEmptyListsAndVersionOne) {
  const std::string path = file("new/folder/lumevrin-dump.json");
  EXPECT_EQ(app_.ok("export_json", {{"path", path}}), path);
  // Pins the key order, the two-space indent and the missing final line feed.
  const std::string empty_document =
      "{\n  \"persons\": [],\n  \"companies\": [],\n  \"actions\": [],\n  \"projects\": [],\n  \"version\": 1\n}";
  EXPECT_EQ(read_text(path), empty_document);

  // More than 4096 bytes against 89 for the empty document: a file not cut to its new length would
  // fail.
  write_file_bytes(path, std::string(4096, ' ') + "old content");
  app_.ok("export_json", {{"path", path}});
  EXPECT_EQ(read_text(path), empty_document);
}

TEST_F(JsonExport, HoldsEveryRecordInTheListOrder) {
  execute_sql(read_text(EXCHANGE_GOLDEN_DIR "/records.sql"));
  const std::string path = file("dump.json");
  app_.ok("export_json", {{"path", path}});
  const auto document = nlohmann::json::parse(read_text(path));
  // Charles before Ada shows that the list is not sorted by id; the indexes used below rely on
  // this order.
  EXPECT_EQ(ids_of(document["persons"]), (std::vector<std::string>{"p-charles", "p-ada"}));
  EXPECT_EQ(ids_of(document["companies"]), (std::vector<std::string>{"co-acme", "co-beta", "co-debtors"}));
  EXPECT_EQ(ids_of(document["actions"]), (std::vector<std::string>{"a-call", "a-lunch"}));
  EXPECT_EQ(ids_of(document["projects"]), (std::vector<std::string>{"pr-apollo", "pr-zephyr"}));
  // What the CSV files leave out is in the document.
  EXPECT_EQ(document["persons"][1]["birthday"], "1815-12-10");
  EXPECT_EQ(document["persons"][0]["secondarySourceIds"], nlohmann::json::array({"p-ada"}));
  EXPECT_EQ(document["companies"][0]["projectIds"], nlohmann::json::array({"pr-apollo"}));
}

TEST_F(JsonExport, FailuresLeaveAnExistingFileAlone) {
  const std::string existing = file("dump.json");
  write_file_bytes(existing, "kept");
  write_file_bytes(file("plain-file"), "x");

  EXPECT_EQ(app_.fails("export_json", {{"path", file("plain-file/dump.json")}}), "io: Not a directory (os error 20)");
  EXPECT_EQ(app_.fails("export_json", {{"path", "/dev/full"}}), "io: not a regular file");
  {
    // Even the empty document passes 16 bytes. The block lifts the limit before the INSERT below,
    // which has to write to the database.
    testing::FileSizeLimit full_disk(16);
    EXPECT_EQ(app_.fails("export_json", {{"path", existing}}), "io: File too large (os error 27)");
  }
  EXPECT_EQ(read_text(existing), "kept");

  // A failing loader ends the export before the file is opened.
  execute_sql("INSERT INTO projects (id, name, status, created_at, updated_at) VALUES ('p', x'41', 'Active', 't', 't')");
  // Only the prefix is compared, leaving the wording after it free.
  EXPECT_TRUE(app_.fails("export_json", {{"path", existing}}).starts_with("sqlite: "));
  EXPECT_EQ(read_text(existing), "kept");

  // Comes last because the steps above still need a usable lock.
  testing::poison(state().db);
  EXPECT_EQ(app_.fails("export_json", {{"path", existing}}), "db lock poisoned");
  EXPECT_EQ(read_text(existing), "kept");
}

}  // namespace
}  // namespace lumevrin
