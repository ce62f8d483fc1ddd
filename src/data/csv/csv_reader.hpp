#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app_error.hpp"
#include "core/files/regular_file.hpp"

namespace lumevrin::csv {

using CsvRecord = std::vector<std::string>;

struct CsvReaderOptions {
  // Trims Unicode white space from both ends of every cell.
  bool trim = false;
};

// Streams the records of a comma-separated file, one at a time: double-quote quoting (a quote
// inside a quoted cell written twice, line breaks kept), records ended by "\n", "\r\n" or "\r",
// records of any length. A leading UTF-8 byte-order mark and lines with nothing on them are
// skipped. A cell over the 1 MB limit of a text field is its record's error; a record of more
// than 1000 cells, or a file that goes on past 100 MB as it is read, ends the file with an error
// that names the limit. A UTF-16 or UTF-32 file is refused at open with its encoding named,
// known by its byte-order mark or by the NUL bytes of its first 64 KiB. Any other file that
// holds a NUL byte is not text: refused at open when its first 64 KiB hold one, ended with an
// error at the record that holds one further on. Each record is
// checked for UTF-8 on its own: one that is not (a file a spreadsheet saved in Windows-1252 or
// Latin-1) is that record's error, which says the file is not UTF-8 text, and the next call goes
// on with the record after it.
class CsvReader {
 public:
  // Fails with the operating system's message; anything but a regular file of at most 100 MB is
  // refused here, not at the first read, and so is a file that is not text.
  static Result<CsvReader> open(const std::filesystem::path& path, CsvReaderOptions options = {});

  CsvReader(CsvReader&& other) noexcept = default;
  CsvReader& operator=(CsvReader&&) = delete;

  // The next record or its Csv error; none at the end of the file. A read error of the file
  // ends it after being reported once.
  std::optional<Result<CsvRecord>> next();

 private:
  CsvReader(files::FileDescriptor file, CsvReaderOptions options) : file_(std::move(file)), options_(options) {}
  // Peeks at the next byte without taking it; -1 at the end of the file or after a read error.
  int peek();
  int take();
  bool fill();
  void skip_byte_order_mark();
  // Nothing more is read: where the next record would begin is unknown.
  void end_file();
  // Appends the rest of one cell (quoted or bare) and answers whether its quotes were closed.
  bool read_cell(std::string& cell);
  // Consumes the line end that follows `c` when `c` is "\r" and "\n" comes next.
  void finish_line_end(int c);

  files::FileDescriptor file_;
  CsvReaderOptions options_;
  std::string buffer_;
  std::size_t position_ = 0;
  std::size_t line_ = 1;
  bool at_end_ = false;
  std::optional<std::string> read_error_;
  std::uint64_t bytes_read_ = 0;
};

}  // namespace lumevrin::csv
