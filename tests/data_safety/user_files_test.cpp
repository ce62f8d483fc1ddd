#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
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
// (one header row as long as the file) or compressed data (random bytes, some of which read as
// line ends of UTF-16, but not nearly enough of them).
TEST_F(UserFiles, TheCsvImportsRefuseAFileThatIsNotText) {
  write_file("zeros.csv", "");
  ASSERT_EQ(::truncate(path("zeros.csv").c_str(), static_cast<off_t>(files::kMaxImportBytes)), 0);
  // One NUL in UTF-8 text is no wide encoding.
  write_file("stray-nul.csv", std::string("Name,City\nAc\0me,Lyon\n", 21));
  std::vector<std::string> files = {"zeros.csv", "stray-nul.csv"};
  for (unsigned seed = 1; seed <= 16; ++seed) {
    std::mt19937 random(seed);
    std::string bytes(70'000, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    files.push_back("random-" + std::to_string(seed) + ".csv");
    write_file(files.back(), bytes);
  }
  for (const auto& reader : kReaders) {
    if (!reader.command.ends_with("_csv")) continue;
    SCOPED_TRACE(reader.command);
    for (const auto& file : files) {
      nlohmann::json arguments = reader.arguments;
      arguments[reader.path_key] = path(file);
      EXPECT_EQ(app_.fails(reader.command, arguments), reader.prefix + "file is not text (it holds a NUL byte)") << file;
    }
  }
  expect_unchanged();
}

// `text` in UTF-16 or UTF-32 (`unit` bytes), each unit's bytes in the order asked, after the
// byte-order mark when asked.
std::string encoded(std::u32string_view text, std::size_t unit, bool big_endian, bool mark) {
  std::u32string units = mark ? std::u32string(1, U'\uFEFF') : std::u32string();
  for (const char32_t c : text) {
    if (unit == 2 && c > 0xFFFF) {
      units += static_cast<char32_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char32_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      units += c;
    }
  }
  std::string bytes;
  for (const char32_t value : units) {
    for (std::size_t index = 0; index < unit; ++index) {
      const std::size_t shift = 8 * (big_endian ? unit - 1 - index : index);
      bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
  }
  return bytes;
}

// A UTF-16 or UTF-32 export (a spreadsheet's "Unicode text", a shell's redirect) once met
// "file is not text (it holds a NUL byte)", which told the user nothing to do. Every CSV import
// names its encoding and the way out, with or without a byte-order mark, and also when no byte
// of it is NUL.
TEST_F(UserFiles, TheCsvImportsNameAUtf16OrUtf32FileAndAskForUtf8) {
  const std::u32string text = U"first_name,last_name,name,title\nAda,Löwe,Acme 一,Appel 😀\n";
  const struct {
    std::string encoding;
    std::size_t unit;
    bool big_endian;
  } encodings[] = {{"UTF-16LE", 2, false}, {"UTF-16BE", 2, true}, {"UTF-32LE", 4, false}, {"UTF-32BE", 4, true}};
  std::vector<std::pair<std::string, std::string>> files;  // name, encoding
  for (const auto& encoding : encodings) {
    for (const bool mark : {true, false}) {
      const std::string name = encoding.encoding + (mark ? "-mark" : "") + ".csv";
      write_file(name, encoded(text, encoding.unit, encoding.big_endian, mark));
      files.emplace_back(name, encoding.encoding);
    }
  }
  // Two CJK characters: not one NUL byte, only the mark tells.
  write_file("marked-no-nul.csv", encoded(U"名前", 2, true, true));
  files.emplace_back("marked-no-nul.csv", "UTF-16BE");
  // Long Japanese cells without a mark: one unit in eleven is ASCII (a comma, a line end).
  std::u32string japanese = U"first_name,last_name,name,title\r\n";
  for (int row = 0; row < 20; ++row) {
    japanese += U"山田太郎,,東京都千代田区丸の内一丁目二番三号東京ビルディング二十階,営業本部第一営業部長代理兼海外事業部担当\r\n";
  }
  for (const bool big_endian : {false, true}) {
    const std::string encoding = big_endian ? "UTF-16BE" : "UTF-16LE";
    write_file(encoding + "-japanese.csv", encoded(japanese, 2, big_endian, false));
    files.emplace_back(encoding + "-japanese.csv", encoding);
  }

  for (const auto& reader : kReaders) {
    if (!reader.command.ends_with("_csv")) continue;
    SCOPED_TRACE(reader.command);
    for (const auto& [file, encoding] : files) {
      nlohmann::json arguments = reader.arguments;
      arguments[reader.path_key] = path(file);
      EXPECT_EQ(app_.fails(reader.command, arguments),
                reader.prefix + "file is " + encoding + " text, not UTF-8 (save it as UTF-8 and import it again)")
          << file;
    }
  }
  expect_unchanged();
}

}  // namespace
}  // namespace lumevrin
