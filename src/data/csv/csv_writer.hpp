#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "core/app_error.hpp"

namespace lumevrin::csv {

// Appends one cell: bare, or between double quotes (inner quotes doubled) when it holds a
// comma, a double quote, a carriage return or a line feed. The empty cell stays bare.
void append_cell(std::string& out, std::string_view cell);

// A buffered writer of comma-separated rows into one file, every row ended by "\n". Failures
// while creating the file or writing a row are Csv errors; the final flush reports Io, as the
// exports promise.
class CsvWriter {
 public:
  // Creates the file, or empties it when it exists.
  static Result<CsvWriter> create(const std::filesystem::path& path);

  CsvWriter(CsvWriter&& other) noexcept;
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;
  CsvWriter& operator=(CsvWriter&&) = delete;
  // Writes out what is still buffered, errors dropped: an export that fails half-way keeps the
  // rows written before the failure.
  ~CsvWriter();

  Status write_row(std::span<const std::string> cells);
  Status flush();

 private:
  explicit CsvWriter(int fd) : fd_(fd) {}
  // Hands the whole buffer to the file; the buffer is emptied whatever the outcome.
  Status drain();

  int fd_;
  std::string buffer_;
};

}  // namespace lumevrin::csv
