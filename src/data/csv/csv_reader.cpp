#include "data/csv/csv_reader.hpp"

#include <cerrno>
#include <utility>

#include "core/files/write_all.hpp"
#include "core/utf8.hpp"
#include "data/csv/wide_encoding.hpp"
#include "models/text_limits.hpp"

namespace lumevrin::csv {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
// Far above the widest file the imports read (a LinkedIn export has seven columns): a record of
// millions of empty cells would otherwise hold gigabytes of them.
constexpr std::size_t kMaxCellsPerRecord = 1000;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// No UTF-8 text holds a NUL byte; a binary file does, and so does a UTF-16 or UTF-32 export,
// which is named instead.
constexpr std::string_view kNotText = "file is not text (it holds a NUL byte)";

// The advice of every refusal of a file's encoding: the imports read UTF-8 only.
constexpr std::string_view kSaveAsUtf8 = " (save it as UTF-8 and import it again)";

// A record's error: where it is, "line 4" or "line 4, field 2" (counted from 1), then what.
std::unexpected<AppError> fault_at(std::size_t line, std::optional<std::size_t> field, std::string_view text) {
  std::string place = "line " + std::to_string(line);
  if (field) place += ", field " + std::to_string(*field + 1);
  return std::unexpected(AppError::csv(place + ": " + std::string(text)));
}

}  // namespace

Result<CsvReader> CsvReader::open(const std::filesystem::path& path, CsvReaderOptions options) {
  // Regular files only: a folder would read as an empty file, a pipe block, a device never end.
  auto file = files::open_regular_file(path, files::kMaxImportBytes);
  if (!file) return std::unexpected(AppError::csv(file.error().inner()));
  CsvReader reader(std::move(*file), options);
  // Named, for the user to know what to save the file as; told apart from UTF-8 even without
  // a NUL byte by its mark, which no UTF-8 text begins with.
  while (reader.buffer_.size() < 4 && reader.fill()) {
  }
  if (auto encoding = wide_encoding(reader.buffer_)) {
    return std::unexpected(AppError::csv("file is " + std::string(*encoding) + " text, not UTF-8" +
                                         std::string(kSaveAsUtf8)));
  }
  reader.skip_byte_order_mark();
  // Judged on its first part, before any record is read: a file whose only record is refused
  // (a header row that no import reads) would otherwise import nothing without a word.
  if (std::string_view(reader.buffer_).substr(reader.position_).find('\0') != std::string_view::npos) {
    return std::unexpected(AppError::csv(std::string(kNotText)));
  }
  return reader;
}

bool CsvReader::fill() {
  if (at_end_ || read_error_) return false;
  buffer_.erase(0, position_);
  position_ = 0;
  const std::size_t kept = buffer_.size();
  buffer_.resize(kept + kChunkSize);
  auto read = files::read_some(file_.get(), buffer_.data() + kept, kChunkSize);
  if (!read) read_error_ = read.error().inner();
  std::size_t got = read.value_or(0);
  // Counted as read: a file of /proc reports 0 bytes and may never end.
  bytes_read_ += got;
  if (bytes_read_ > files::kMaxImportBytes) {
    read_error_ = "file is larger than the 100 MB limit";
    got = 0;
  }
  buffer_.resize(kept + got);
  if (read && got == 0) at_end_ = true;
  return got > 0;
}

void CsvReader::end_file() {
  at_end_ = true;
  buffer_.clear();
  position_ = 0;
}

int CsvReader::peek() {
  if (position_ == buffer_.size() && !fill()) return -1;
  return static_cast<unsigned char>(buffer_[position_]);
}

int CsvReader::take() {
  const int c = peek();
  if (c >= 0) ++position_;
  return c;
}

void CsvReader::skip_byte_order_mark() {
  while (buffer_.size() - position_ < kByteOrderMark.size() && fill()) {
  }
  if (std::string_view(buffer_).substr(position_).starts_with(kByteOrderMark)) position_ += kByteOrderMark.size();
}

void CsvReader::finish_line_end(int c) {
  if (c == '\r' && peek() == '\n') take();
  ++line_;
}

bool CsvReader::read_cell(std::string& cell) {
  if (peek() == '"') {
    take();
    while (true) {
      const int c = take();
      if (c < 0) return false;
      if (c == '"') {
        if (peek() != '"') break;
        take();
      } else if (c == '\n' || (c == '\r' && peek() != '\n')) {
        ++line_;
      }
      cell.push_back(static_cast<char>(c));
    }
  }
  // A bare cell, or what follows the closing quote of a quoted one, runs to the separator.
  for (int c = peek(); c >= 0 && c != ',' && c != '\n' && c != '\r'; c = peek()) {
    cell.push_back(static_cast<char>(take()));
  }
  return true;
}

std::optional<Result<CsvRecord>> CsvReader::next() {
  int c = peek();
  while (c == '\n' || c == '\r') {
    finish_line_end(take());
    c = peek();
  }
  if (c < 0) {
    if (!read_error_) return std::nullopt;
    at_end_ = true;
    return fault_at(line_, std::nullopt, *std::exchange(read_error_, {}));
  }

  const std::size_t record_line = line_;
  CsvRecord record;
  bool quotes_closed = true;
  while (true) {
    if (record.size() == kMaxCellsPerRecord) {
      // The rest of the file is no longer read as records: where this one ends is unknown.
      end_file();
      return fault_at(record_line, std::nullopt,
                      "a record has more than the limit of " + std::to_string(kMaxCellsPerRecord) + " cells");
    }
    quotes_closed = read_cell(record.emplace_back());
    if (!quotes_closed) break;
    const int separator = take();
    if (separator == ',') continue;
    if (separator >= 0) finish_line_end(separator);
    break;
  }
  if (read_error_) {
    at_end_ = true;
    return fault_at(record_line, std::nullopt, *std::exchange(read_error_, std::nullopt));
  }
  if (!quotes_closed) return fault_at(record_line, std::nullopt, "quoted cell not closed before the end of the file");

  for (const auto& cell : record) {
    if (cell.find('\0') != std::string::npos) {
      end_file();
      return fault_at(record_line, std::nullopt, kNotText);
    }
  }
  for (std::size_t index = 0; index < record.size(); ++index) {
    // A spreadsheet's "CSV" in Windows-1252 or Latin-1 reads as UTF-8 until its first accented
    // letter: no byte of the file says so sooner, nor which of the two it is.
    if (!is_valid_utf8(record[index])) {
      return fault_at(record_line, index, "file is not UTF-8 text" + std::string(kSaveAsUtf8));
    }
    if (options_.trim) record[index] = std::string(trim_white_space(record[index]));
    if (record[index].size() > models::kMaxTextBytes) {
      return fault_at(record_line, index, models::text_too_long(models::kMaxTextBytes));
    }
  }
  return record;
}

}  // namespace lumevrin::csv
