#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_io.hpp"
#include "data/csv/csv_writer.hpp"
#include "support/temp_dir.hpp"

namespace lumevrin {
namespace {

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
  ASSERT_TRUE(write_file_bytes(path, "an older and much longer content that must go").has_value());
  {
    auto writer = csv::CsvWriter::create(path);
    ASSERT_TRUE(writer.has_value());
    ASSERT_TRUE(writer->write_row(std::vector<std::string>{"a", "", "b,c"}).has_value());
    ASSERT_TRUE(writer->write_row(std::vector<std::string>{"", "", ""}).has_value());
    ASSERT_TRUE(writer->flush().has_value());
  }
  EXPECT_EQ(*read_file_bytes(path), "a,,\"b,c\"\n,,\n");
}

TEST(CsvWriter, KeepsBufferedRowsWhenDroppedWithoutFlush) {
  testing::TempDir dir;
  const auto path = dir / "out.csv";
  { ASSERT_TRUE(csv::CsvWriter::create(path)->write_row(std::vector<std::string>{"header"}).has_value()); }
  EXPECT_EQ(*read_file_bytes(path), "header\n");
}

// A row that overflows the buffer reaches the file at once and fails as a CSV error; what is
// still buffered at the end fails the flush as an I/O error.
TEST(CsvWriter, ReportsWriteFailuresByStep) {
  testing::TempDir dir;
  EXPECT_EQ(csv::CsvWriter::create(dir / "missing" / "out.csv").error().display(),
            "csv: No such file or directory (os error 2)");

  auto small = csv::CsvWriter::create("/dev/full");
  ASSERT_TRUE(small.has_value());
  ASSERT_TRUE(small->write_row(std::vector<std::string>{"short"}).has_value());
  EXPECT_EQ(small->flush().error().display(), "io: No space left on device (os error 28)");

  auto large = csv::CsvWriter::create("/dev/full");
  ASSERT_TRUE(large.has_value());
  EXPECT_EQ(large->write_row(std::vector<std::string>{std::string(64 * 1024, 'x')}).error().display(),
            "csv: No space left on device (os error 28)");
}

}  // namespace
}  // namespace lumevrin
