#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/regular_file.hpp"
#include "data_safety/safety_fixture.hpp"

namespace lumevrin {
namespace {

namespace fs = std::filesystem;

// Every command that reads a file the user named, with the argument that names it and the
// words its errors begin with.
struct FileReader {
  std::string command;
  nlohmann::json arguments;  // without the path
  std::string path_key;
  std::string prefix;
  std::string limit;
};

const std::vector<FileReader> kReaders = {
    {"import_json", {{"replace", true}}, "path", "io: ", "100 MB"},
    {"import_companies_csv", nlohmann::json::object(), "csvPath", "Cannot open CSV: ", "100 MB"},
    {"import_persons_csv", nlohmann::json::object(), "csvPath", "Cannot open CSV: ", "100 MB"},
    {"import_actions_csv", nlohmann::json::object(), "csvPath", "Cannot open CSV: ", "100 MB"},
    {"import_projects_csv", nlohmann::json::object(), "csvPath", "Cannot open CSV: ", "100 MB"},
    {"import_linkedin_csv", nlohmann::json::object(), "path", "open CSV: ", "100 MB"},
    {"restore_from_backup", nlohmann::json::object(), "path", "restore failed: ", "16 GiB"},
    {"add_attachment", {{"entityType", "person"}, {"entityId", "p"}}, "sourcePath", "io: ", "16 GiB"},
};

class UserFiles : public testing::SafetyTest {};

// A pipe without a writer once blocked every command; /dev/zero grew memory or the attachment
// store without end. Each is refused at once, and so is a file past the limit (a sparse one:
// it costs no disk).
TEST_F(UserFiles, OnlyRegularFilesWithinTheLimitAreRead) {
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  const std::string huge = path("huge");
  write_file("huge", "");
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(files::kMaxCopiedFileBytes + 1)), 0);

  for (const auto& reader : kReaders) {
    SCOPED_TRACE(reader.command);
    const struct {
      std::string path;
      std::string error;
    } cases[] = {
        {path("pipe"), reader.prefix + "not a regular file"},
        {"/dev/zero", reader.prefix + "not a regular file"},
        {huge, reader.prefix + "file is larger than the " + reader.limit + " limit"},
    };
    for (const auto& c : cases) {
      nlohmann::json arguments = reader.arguments;
      arguments[reader.path_key] = c.path;
      EXPECT_EQ(app_.fails(reader.command, arguments), c.error) << c.path;
    }
    EXPECT_EQ(facts(), seeded_);
  }
  // Nothing was copied into the attachment store but the seeded attachment.
  EXPECT_EQ(std::distance(fs::directory_iterator(state().db_path.parent_path() / "attachments"), {}), 1);
  expect_unchanged();
}

// A file holding NUL bytes is not text: every CSV import refuses it, be it 100 MB of NUL bytes
// (one header row as long as the file) or a UTF-16 export.
TEST_F(UserFiles, TheCsvImportsRefuseAFileThatIsNotText) {
  write_file("zeros.csv", "");
  ASSERT_EQ(::truncate(path("zeros.csv").c_str(), static_cast<off_t>(files::kMaxImportBytes)), 0);
  write_file("utf-16.csv", std::string("\xFF\xFEN\0a\0m\0e\0\n\0A\0c\0m\0e\0\n\0", 22));
  for (const auto& reader : kReaders) {
    if (!reader.command.ends_with("_csv")) continue;
    SCOPED_TRACE(reader.command);
    for (const char* file : {"zeros.csv", "utf-16.csv"}) {
      nlohmann::json arguments = reader.arguments;
      arguments[reader.path_key] = path(file);
      EXPECT_EQ(app_.fails(reader.command, arguments), reader.prefix + "file is not text (it holds a NUL byte)") << file;
    }
  }
  expect_unchanged();
}

}  // namespace
}  // namespace lumevrin
