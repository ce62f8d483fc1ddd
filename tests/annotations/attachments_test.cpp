/*
 * Drives the attachment commands from add to delete and compares the JSON they return with the
 * table rows and with the files in the store folder beside the database. Adding copies the picked
 * file into the store and then records a row; opening and deleting start from a row's stored path,
 * which must lie inside the store. The fixture opens the app before each test body, so tests can
 * seed rows with SQL or pin the clock first. The last test opens its own app, because it needs a
 * relative database path in place before the start.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "annotations_fixture.hpp"
#include "core/files/regular_file.hpp"
#include "support/file_bytes.hpp"

namespace lumevrin {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::AnnotationsTest;
using testing::write_file_bytes;

// Counts direct entries only. A missing folder makes the iterator throw, so a zero also shows that
// the folder exists.
std::size_t entries_in(const fs::path& folder) {
  return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

class Attachments : public AnnotationsTest {
 protected:
  json attach(const fs::path& source, const std::string& entity_id = "p1") {
    return app.ok("add_attachment", {{"entityType", "person"}, {"entityId", entity_id}, {"sourcePath", source.string()}});
  }
  json list(const std::string& entity_id = "p1") {
    return app.ok("list_attachments", {{"entityType", "person"}, {"entityId", entity_id}});
  }

  // The base class's members are built first, so the database is already open when this reads its
  // path. Made absolute to match the stored paths that the commands return.
  const fs::path store = fs::absolute(state.db_path).parent_path() / "attachments";
};

struct NameCase {
  const char* file_name;
  const char* stored_extension;  // what follows the id in the stored name
  const char* mime_type;         // null: no type
  // Makes a failing case print its file name instead of the struct's raw bytes.
  friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.file_name; }
};

class AttachmentNames : public Attachments, public ::testing::WithParamInterface<NameCase> {};

TEST_P(AttachmentNames, CopyIsNamedAfterTheIdAndTyped) {
  const NameCase& c = GetParam();
  const fs::path source = app.root() / "picked" / c.file_name;
  write_file_bytes(source, "hello, world");

  const json attachment = attach(source);
  const std::string id = attachment["id"];
  EXPECT_EQ(attachment["fileName"], c.file_name);
  // The extension keeps its case: report.PDF is stored as the id followed by ".PDF", although the
  // type lookup ignores case.
  EXPECT_EQ(attachment["storedPath"], (store / (id + c.stored_extension)).string());
  EXPECT_EQ(attachment["mimeType"], c.mime_type ? json(c.mime_type) : json(nullptr));
  EXPECT_EQ(attachment["sizeBytes"], 12);
  EXPECT_EQ(files::read_file_bytes(attachment["storedPath"].get<std::string>()).value_or("(no copy)"), "hello, world");
  // The picked file is copied, not moved.
  EXPECT_TRUE(fs::exists(source));
  EXPECT_EQ(list(), json::array({attachment}));
}

// Only the last extension counts, so archive.tar.gz keeps ".gz" and gets the gzip type. The
// leading dot of .bashrc starts a name, not an extension. An unknown extension such as .zzqx is
// still kept in the stored name, with a null type.
INSTANTIATE_TEST_SUITE_P(Names, AttachmentNames,
                         ::testing::Values(NameCase{"report.PDF", ".PDF", "application/pdf"},
                                           NameCase{"README", "", nullptr},
                                           NameCase{"archive.tar.gz", ".gz", "application/gzip"},
                                           NameCase{".bashrc", "", nullptr},
                                           NameCase{"scan.zzqx", ".zzqx", nullptr}));

TEST_F(Attachments, AMissingSourceStoresNothing) {
  EXPECT_EQ(app.fails("add_attachment",
                      {{"entityType", "person"}, {"entityId", "p1"}, {"sourcePath", (app.root() / "gone.pdf").string()}}),
            "io: No such file or directory (os error 2)");
  EXPECT_TRUE(fs::is_directory(store));
  EXPECT_EQ(entries_in(store), 0u);
  EXPECT_EQ(list(), json::array());
}

TEST_F(Attachments, AFailedInsertRemovesTheCopy) {
  const fs::path source = app.root() / "report.pdf";
  write_file_bytes(source, "%PDF");
  // The trigger refuses the row after the source has proved readable, so the command has to undo
  // its own copy. The text given to RAISE comes back as the error message.
  sql("CREATE TRIGGER refuse BEFORE INSERT ON attachments BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  EXPECT_EQ(app.fails("add_attachment", {{"entityType", "person"}, {"entityId", "p1"}, {"sourcePath", source.string()}}),
            "sqlite: disk full");
  EXPECT_EQ(entries_in(store), 0u);
}

TEST_F(Attachments, ListIsNewestFirstPerEntity) {
  write_file_bytes(app.root() / "a.txt", "a");
  write_file_bytes(app.root() / "b.txt", "b");
  // Pinned times one second apart make the expected order certain; two quick adds on the real
  // clock might not differ.
  pin_clock(1'700'000'000);
  const json older = attach(app.root() / "a.txt");
  pin_clock(1'700'000'001);
  const json newer = attach(app.root() / "b.txt");
  EXPECT_EQ(list(), json::array({newer, older}));
  EXPECT_EQ(list("p2"), json::array());
}

TEST_F(Attachments, DeleteRemovesRowAndCopy) {
  write_file_bytes(app.root() / "a.txt", "a");
  write_file_bytes(app.root() / "b.txt", "b");
  const json kept = attach(app.root() / "a.txt");
  const json removed = attach(app.root() / "b.txt");

  EXPECT_EQ(app.ok("delete_attachment", {{"id", removed["id"]}}), nullptr);
  EXPECT_FALSE(fs::exists(removed["storedPath"].get<std::string>()));
  EXPECT_EQ(list(), json::array({kept}));

  // Deleting is forgiving: an unknown id succeeds, and so does a row whose copy has already gone,
  // which would otherwise stay in the list for good.
  EXPECT_EQ(app.ok("delete_attachment", {{"id", "no-such-attachment"}}), nullptr);
  fs::remove(kept["storedPath"].get<std::string>());
  EXPECT_EQ(app.ok("delete_attachment", {{"id", kept["id"]}}), nullptr);
  EXPECT_EQ(list(), json::array());
}

TEST_F(Attachments, OpenHandsTheStoredCopyToTheOpener) {
  write_file_bytes(app.root() / "a.txt", "a");
  const json attachment = attach(app.root() / "a.txt");
  EXPECT_EQ(app.ok("open_attachment", {{"id", attachment["id"]}}), nullptr);
  EXPECT_EQ(app.recording_opener().opened, std::vector<std::string>{attachment["storedPath"]});

  EXPECT_EQ(app.fails("open_attachment", {{"id", "no-such-attachment"}}), "sqlite: Query returned no rows");
  // The opener's own error reaches the caller unchanged, without a prefix.
  app.recording_opener().fail_with = AppError::other("no application for text/plain");
  EXPECT_EQ(app.fails("open_attachment", {{"id", attachment["id"]}}), "no application for text/plain");
}

// Rows of an edited or foreign database file may point anywhere on disk.
TEST_F(Attachments, AFileOutsideTheStoreIsNeitherOpenedNorDeleted) {
  const fs::path outside = app.root() / "precious.txt";
  write_file_bytes(outside, "keep me");
  fs::create_directories(store);
  fs::create_symlink(outside, store / "link.txt");
  // Four ways to miss the store: a plain outside path, a path that begins with the store but
  // climbs out through "..", a link inside the store whose target is outside, and the store folder
  // itself. Comparing path prefixes alone would accept the last three.
  const std::vector<fs::path> stored_paths = {outside, store / ".." / ".." / "precious.txt", store / "link.txt", store};
  for (std::size_t i = 0; i < stored_paths.size(); ++i) {
    SCOPED_TRACE(stored_paths[i].string());
    const std::string id = "foreign-" + std::to_string(i);
    sql("INSERT INTO attachments VALUES ('" + id + "', 'person', 'p1', 'precious.txt', '" + stored_paths[i].string() +
        "', NULL, NULL, 't');");
    EXPECT_EQ(app.fails("open_attachment", {{"id", id}}), "open attachment: file is outside the attachment store");
    // The delete still succeeds and drops the row, so the user can get rid of it; only the file is
    // left alone.
    EXPECT_EQ(app.ok("delete_attachment", {{"id", id}}), nullptr);
    EXPECT_EQ(count("SELECT COUNT(*) FROM attachments WHERE id = '" + id + "'"), 0);
  }
  EXPECT_TRUE(app.recording_opener().opened.empty());
  EXPECT_EQ(files::read_file_bytes(outside).value_or("(gone)"), "keep me");
  EXPECT_TRUE(fs::is_directory(store));
}

// The working folder is process-wide: restored whatever the test does.
class WorkingFolder {
 public:
  explicit WorkingFolder(const fs::path& path) : previous_(fs::current_path()) { fs::current_path(path); }
  ~WorkingFolder() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

TEST(AttachmentStore, StoredPathsAreAbsoluteUnderARelativeDatabasePath) {
  testing::TestApp app;
  fs::create_directories(app.root() / "config");
  fs::create_directories(app.root() / "data");
  write_file_bytes(app.root() / "config" / "db_config.json", R"({"custom_db_path": "data/crm.db"})");
  // The file must exist beforehand, since a recorded database that is missing stops the start.
  write_file_bytes(app.root() / "data" / "crm.db", "");
  write_file_bytes(app.root() / "a.txt", "a");
  json attachment;
  {
    // Both the database path and the source "a.txt" are relative to this folder. The block ends
    // before the checks, so the stored path has to hold from another working folder.
    WorkingFolder inside(app.root());
    ASSERT_EQ(app.open().db_path, fs::path("data/crm.db"));
    attachment = app.ok("add_attachment", {{"entityType", "person"}, {"entityId", "p1"}, {"sourcePath", "a.txt"}});
  }
  const fs::path stored = attachment["storedPath"].get<std::string>();
  EXPECT_TRUE(stored.is_absolute());
  // Compares the folders on disk rather than their spelling, so a link in the temporary path does
  // no harm.
  EXPECT_TRUE(fs::equivalent(stored.parent_path(), app.root() / "data" / "attachments"));
  EXPECT_EQ(attachment["fileName"], "a.txt");
}

}  // namespace
}  // namespace lumevrin
