#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "core/app_error.hpp"
#include "core/files/replacing_file.hpp"

namespace lumevrin::csv {

// Appends one cell: bare, or between double quotes (inner quotes doubled) when it holds a
// comma, a double quote, a carriage return or a line feed. The empty cell stays bare.
void append_cell(std::string& out, std::string_view cell);

// A buffered writer of comma-separated rows into one file, every row ended by "\n". Failures
// while creating the file or writing a row are Csv errors; the final flush reports Io, as the
// exports promise. The rows go to a temporary file that replaces the target at the flush, so an
// export that fails half-way leaves the file that was there before.
class CsvWriter {
 public:
  // `protect`: as ReplacingFile::create, whose refusal is answered as it is.
  static Result<CsvWriter> create(const std::filesystem::path& path, const files::ProtectedFiles* protect = nullptr);

  CsvWriter(CsvWriter&& other) noexcept;
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;
  CsvWriter& operator=(CsvWriter&&) = delete;
  // Without a flush, the target stays as it was.
  ~CsvWriter() = default;

  Status write_row(std::span<const std::string> cells);
  // Writes out the rest and puts the file in place.
  Status flush();

 private:
  explicit CsvWriter(files::ReplacingFile file) : file_(std::move(file)) {}
  // Hands the whole buffer to the file; the buffer is emptied whatever the outcome.
  Status drain();

  files::ReplacingFile file_;
  std::string buffer_;
};

}  // namespace lumevrin::csv
