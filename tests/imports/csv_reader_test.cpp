/*
 * Drives CsvReader over real files and checks the records, errors and open failures it gives.
 * read_all writes the bytes to a temporary file, reads to the end and flattens each result into
 * strings, so one table can mix good records with errors. A record that is not UTF-8 leaves the
 * reader usable, whereas a NUL byte or an unclosed quote is the last thing it yields. Line numbers
 * in errors count lines of the file, not records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/csv/csv_reader.hpp"
#include "support/file_bytes.hpp"
#include "support/temp_dir.hpp"

namespace lumevrin {
namespace {

using csv::CsvReader;
using testing::write_file_bytes;
using csv::CsvRecord;

// A record as its cells, or "error: " and the reader's text.
using Outcome = std::vector<std::string>;

std::vector<Outcome> read_all(const std::string& bytes, csv::CsvReaderOptions options = {}) {
  testing::TempDir folder;
  const auto path = folder / "input.csv";
  write_file_bytes(path, bytes);
  auto reader = CsvReader::open(path, options);
  EXPECT_TRUE(reader.has_value());
  std::vector<Outcome> outcomes;
  // next() gives nothing at the end of the input. Otherwise it holds either the cells or an error,
  // and an error does not stop this loop.
  while (auto record = reader->next()) {
    outcomes.push_back(*record ? **record : Outcome{"error: " + record->error().inner()});
  }
  return outcomes;
}

// The name becomes the suffix of the test's name, so it must be unique and hold just letters,
// digits and underscores.
struct ReaderCase {
  std::string name;
  std::string bytes;
  std::vector<Outcome> records;
};

class CsvReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(CsvReaderCases, ReadsRecords) { EXPECT_EQ(read_all(GetParam().bytes), GetParam().records); }

INSTANTIATE_TEST_SUITE_P(
    Layouts, CsvReaderCases,
    ::testing::Values(ReaderCase{"empty", "", {}},
                      ReaderCase{"line_ends", "a,b\nc,d\r\ne\rf", {{"a", "b"}, {"c", "d"}, {"e"}, {"f"}}},
                      ReaderCase{"lengths_vary", "a\nb,c,d,e\n,\n", {{"a"}, {"b", "c", "d", "e"}, {"", ""}}},
                      ReaderCase{"blank_lines_skipped", "\n\r\na\n\n\r\rb\n", {{"a"}, {"b"}}},
                      ReaderCase{"quotes",
                                 "\"x, y\",\"say \"\"hi\"\"\",\"\"\n\"two\r\nlines\",\"cr\ronly\"\n",
                                 {{"x, y", "say \"hi\"", ""}, {"two\r\nlines", "cr\ronly"}}},
                      ReaderCase{"text_after_closing_quote", "\"ab\"cd,e\"f\n", {{"abcd", "e\"f"}}},
                      ReaderCase{"byte_order_mark",
                                 "\xEF\xBB\xBF"
                                 "First Name,Nom\n",
                                 {{"First Name", "Nom"}}},
                      ReaderCase{"not_trimmed", " a , b\t\n", {{" a ", " b\t"}}},
                      // The bad record is reported on its own, with the line it starts on; the reader goes on.
                      ReaderCase{"bad_utf8_record",
                                 "\"multi\nline\",x\nok,\xC3(\nlast\n",
                                 {{"multi\nline", "x"},
                                  {"error: line 3, field 2: file is not UTF-8 text (save it as UTF-8 and import it again)"},
                                  {"last"}}},
                      ReaderCase{"truncated_utf8",
                                 "\xE2\x80",
                                 {{"error: line 1, field 1: file is not UTF-8 text (save it as UTF-8 and import it again)"}}},
                      ReaderCase{"unclosed_quote",
                                 "a\n\"open,\nstill open\n",
                                 {{"a"}, {"error: line 2: quoted cell not closed before the end of the file"}}}),
    [](const auto& info) { return info.param.name; });

// Trimming reaches inside quotes too, and a cell of one tab stays in the record as an empty text.
TEST(CsvReader, TrimsUnicodeWhiteSpaceWhenAsked) {
  // A no-break space and an ideographic space count as white space; the inner blank stays.
  EXPECT_EQ(read_all(" \xC2\xA0 Jean Luc\xE3\x80\x80,\"  quoted  \",\t\n", {.trim = true}),
            (std::vector<Outcome>{{"Jean Luc", "quoted", ""}}));
}

// A NUL byte found past the first part of the file ends it: the records before it are read, the
// one that holds it is the error, and nothing after it is read.
TEST(CsvReader, ANulByteFurtherOnEndsTheFile) {
  std::string bytes;
  for (int row = 0; row < 10000; ++row) bytes += "name " + std::to_string(row) + ",sector\n";
  // The length 23 is spelled out because a string built from the bare literal would stop at the
  // NUL and lose the rest.
  bytes += std::string("Acme,Ro\0ckets\nAfter,it\n", 23);
  const auto outcomes = read_all(bytes);
  ASSERT_EQ(outcomes.size(), 10001u);
  EXPECT_EQ(outcomes[9999], (Outcome{"name 9999", "sector"}));
  EXPECT_EQ(outcomes.back(), Outcome{"error: line 10001: file is not text (it holds a NUL byte)"});
}

TEST(CsvReader, RecordsOfAnyLength) {
  const std::string long_cell(200'000, 'x');
  EXPECT_EQ(read_all(long_cell + ",\"" + long_cell + "\"\nend\n"),
            (std::vector<Outcome>{{long_cell, long_cell}, {"end"}}));
}

TEST(CsvReader, OpenFailsWithTheSystemsMessage) {
  testing::TempDir folder;
  auto missing = CsvReader::open(folder / "missing.csv");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().display(), "csv: No such file or directory (os error 2)");
  // On Linux a directory can be opened for reading and fails at the first read, so open has to
  // notice it itself rather than leave it to next().
  auto directory = CsvReader::open(folder.path());
  ASSERT_FALSE(directory.has_value());
  EXPECT_EQ(directory.error().inner(), "Is a directory (os error 21)");
}

}  // namespace
}  // namespace lumevrin
