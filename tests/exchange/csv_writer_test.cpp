/*
 * Checks the CSV writer from a single cell up to the file on disk. Cell quoting is tried on a
 * plain string; the other tests write rows into a temporary folder and read the target back. A
 * writer is created, given rows and then flushed, and the target takes the new content only once
 * that flush succeeds. So the tests that stop early or run out of space expect the old bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/regular_file.hpp"
#include "data/csv/csv_writer.hpp"
#include "support/file_bytes.hpp"
#include "support/file_size_limit.hpp"
#include "support/temp_dir.hpp"

namespace lumevrin {
namespace {

using testing::write_file_bytes;

// A comma, a double quote, a carriage return or a line feed forces quotes, and inner quotes are
// doubled: a lone quote becomes four, two enclosing and two for itself. Spaces and semicolons stay
// bare.
TEST(CsvWriter, QuotesOnlyCellsThatNeedIt) {
  const struct {
    const char* cell;
    const char* written;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {" padded ", " padded "},
      {"semi;colon", "semi;colon"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"line\nbreak", "\"line\nbreak\""},
      {"carriage\rreturn", "\"carriage\rreturn\""},
      {"\r\n", "\"\r\n\""},
  };
  for (const auto& c : cases) {
    std::string out;
    csv::append_cell(out, c.cell);
    EXPECT_EQ(out, c.written) << c.cell;
  }
}

TEST(CsvWriter, WritesRowsEndedByLineFeeds) {
  testing::TempDir dir;
  const auto path = dir / "out.csv";
  // Longer than the new rows, so bytes left over from writing in place would show in the
  // comparison.
  write_file_bytes(path, "an older and much longer content that must go");
  {
    auto writer = csv::CsvWriter::create(path);
    ASSERT_TRUE(writer.has_value());
    ASSERT_TRUE(writer->write_row(std::vector<std::string>{"a", "", "b,c"}).has_value());
    // Three empty cells still give two commas, which keeps the column count.
    ASSERT_TRUE(writer->write_row(std::vector<std::string>{"", "", ""}).has_value());
    ASSERT_TRUE(writer->flush().has_value());
  }
  EXPECT_EQ(*files::read_file_bytes(path), "a,,\"b,c\"\n,,\n");
}

TEST(CsvWriter, ADroppedWriterLeavesTheTargetAsItWas) {
  testing::TempDir dir;
  const auto path = dir / "out.csv";
  write_file_bytes(path, "the last good export");
  { ASSERT_TRUE(csv::CsvWriter::create(path)->write_row(std::vector<std::string>{"header"}).has_value()); }
  EXPECT_EQ(*files::read_file_bytes(path), "the last good export");
  // One entry means the dropped writer also removed its unfinished file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A row that overflows the buffer reaches the file at once and fails as a CSV error; what is
// still buffered at the end fails the flush as an I/O error. Neither touches the target.
TEST(CsvWriter, ReportsWriteFailuresByStep) {
  testing::TempDir dir;
  EXPECT_EQ(csv::CsvWriter::create(dir / "missing" / "out.csv").error().display(),
            "csv: No such file or directory (os error 2)");
  EXPECT_EQ(csv::CsvWriter::create("/dev/full").error().display(), "csv: not a regular file");

  const auto path = dir / "out.csv";
  write_file_bytes(path, "kept");
  testing::FileSizeLimit full_disk(1024);
  auto small = csv::CsvWriter::create(path);
  ASSERT_TRUE(small.has_value());
  // 2000 bytes exceed the 1024 allowed but still fit the buffer, so the row is accepted and only
  // the flush meets the limit.
  ASSERT_TRUE(small->write_row(std::vector<std::string>{std::string(2000, 's')}).has_value());
  EXPECT_EQ(small->flush().error().display(), "io: File too large (os error 27)");

  auto large = csv::CsvWriter::create(path);
  ASSERT_TRUE(large.has_value());
  EXPECT_EQ(large->write_row(std::vector<std::string>{std::string(64 * 1024, 'x')}).error().display(),
            "csv: File too large (os error 27)");
  EXPECT_EQ(*files::read_file_bytes(path), "kept");
}

}  // namespace
}  // namespace lumevrin
