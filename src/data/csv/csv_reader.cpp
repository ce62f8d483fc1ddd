#include "data/csv/csv_reader.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <utility>

#include "core/files/regular_file.hpp"
#include "core/utf8.hpp"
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

bool is_white_space(UChar32 code_point) { return code_point >= 0 && u_isUWhiteSpace(code_point); }

struct WideEncoding {
  std::string_view name;
  std::string_view byte_order_mark;
  std::size_t unit;
  bool big_endian;
};

using namespace std::string_view_literals;
// UTF-32LE before UTF-16LE: its mark begins with UTF-16LE's.
constexpr WideEncoding kWideEncodings[] = {
    {"UTF-32LE", "\xFF\xFE\0\0"sv, 4, false},
    {"UTF-32BE", "\0\0\xFE\xFF"sv, 4, true},
    {"UTF-16LE", "\xFF\xFE"sv, 2, false},
    {"UTF-16BE", "\xFE\xFF"sv, 2, true},
};

// The unit of `encoding` at `at` in `head`, as the number it encodes.
std::uint32_t unit_at(std::string_view head, std::size_t at, const WideEncoding& encoding) {
  std::uint32_t value = 0;
  for (std::size_t index = 0; index < encoding.unit; ++index) {
    const std::size_t byte = encoding.big_endian ? index : encoding.unit - 1 - index;
    value = value << 8 | static_cast<unsigned char>(head[at + byte]);
  }
  return value;
}

// Whether the whole units of `head` read as text in `encoding`: no unit is U+0000, and the NUL
// bytes stand where an ASCII-rich text puts them. UTF-32 is told by every unit being a code
// point; UTF-16 by the high byte of many units (a comma's, a line end's) being 0, and few low
// ones, or, for a text of long cells in a script beyond Latin (Chinese, Japanese), where few
// units are ASCII, by its line ends: units "\n" or "\r" in this byte order, at least one in 512
// units (a line of up to 255 characters), outnumbering those the other byte order reads
// (U+0A00 and U+0D00, which text hardly uses), and every surrogate in a pair. A UTF-8 file with
// a stray NUL has far too few of either to pass, and so has a file of random bytes (compressed
// data), which also breaks surrogate pairs.
bool reads_as(std::string_view head, const WideEncoding& encoding) {
  const std::size_t units = head.size() / encoding.unit;
  std::size_t high_nuls = 0;
  std::size_t low_nuls = 0;
  std::size_t line_ends = 0;
  std::size_t swapped_line_ends = 0;
  bool paired_surrogates = true;
  bool after_high_surrogate = false;
  for (std::size_t index = 0; index < units; ++index) {
    const std::uint32_t unit = unit_at(head, index * encoding.unit, encoding);
    if (unit == 0 || unit > 0x10FFFF) return false;
    if (unit <= 0xFF) ++high_nuls;
    if ((unit & 0xFF) == 0) ++low_nuls;
    if (unit == '\n' || unit == '\r') ++line_ends;
    if (unit == 0x0A00 || unit == 0x0D00) ++swapped_line_ends;
    const bool low_surrogate = unit >= 0xDC00 && unit <= 0xDFFF;
    if (low_surrogate != after_high_surrogate) paired_surrogates = false;
    after_high_surrogate = unit >= 0xD800 && unit <= 0xDBFF;
  }
  if (units == 0) return false;
  return encoding.unit == 4 || (high_nuls * 8 >= units && low_nuls * 4 <= high_nuls) ||
         (line_ends * 512 >= units && line_ends > swapped_line_ends && paired_surrogates);
}

// The wide encoding a file's first bytes show: its byte-order mark, else the NUL bytes that
// UTF-16 and UTF-32 give every ASCII character. None for UTF-8 and for a file that is no text.
std::optional<std::string_view> wide_encoding(std::string_view head) {
  for (const auto& encoding : kWideEncodings) {
    if (head.starts_with(encoding.byte_order_mark)) return encoding.name;
  }
  if (head.find('\0') == std::string_view::npos) return std::nullopt;
  for (const auto& encoding : kWideEncodings) {
    if (reads_as(head, encoding)) return encoding.name;
  }
  return std::nullopt;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int32_t begin = 0;
  auto end = static_cast<int32_t>(text.size());
  while (begin < end) {
    int32_t next = begin;
    UChar32 code_point;
    U8_NEXT(bytes, next, end, code_point);
    if (!is_white_space(code_point)) break;
    begin = next;
  }
  while (end > begin) {
    int32_t previous = end;
    UChar32 code_point;
    U8_PREV(bytes, begin, previous, code_point);
    if (!is_white_space(code_point)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

Result<CsvReader> CsvReader::open(const std::filesystem::path& path, CsvReaderOptions options) {
  // Regular files only: a folder would read as an empty file, a pipe block, a device never end.
  auto file = files::open_regular_file(path, files::kMaxImportBytes);
  if (!file) return std::unexpected(AppError::csv(file.error().inner()));
  CsvReader reader(file->release(), options);
  // Named, for the user to know what to save the file as; told apart from UTF-8 even without
  // a NUL byte by its mark, which no UTF-8 text begins with.
  while (reader.buffer_.size() < 4 && reader.fill()) {
  }
  if (auto encoding = wide_encoding(reader.buffer_)) {
    return std::unexpected(AppError::csv("file is " + std::string(*encoding) +
                                         " text, not UTF-8 (save it as UTF-8 and import it again)"));
  }
  reader.skip_byte_order_mark();
  // Judged on its first part, before any record is read: a file whose only record is refused
  // (a header row that no import reads) would otherwise import nothing without a word.
  if (std::string_view(reader.buffer_).substr(reader.position_).find('\0') != std::string_view::npos) {
    return std::unexpected(AppError::csv(std::string(kNotText)));
  }
  return reader;
}

CsvReader::CsvReader(CsvReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      options_(other.options_),
      buffer_(std::move(other.buffer_)),
      position_(other.position_),
      line_(other.line_),
      at_end_(other.at_end_),
      read_error_(std::move(other.read_error_)),
      bytes_read_(other.bytes_read_) {}

CsvReader::~CsvReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool CsvReader::fill() {
  if (at_end_ || read_error_) return false;
  buffer_.erase(0, position_);
  position_ = 0;
  const std::size_t kept = buffer_.size();
  buffer_.resize(kept + kChunkSize);
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data() + kept, kChunkSize);
  } while (got < 0 && errno == EINTR);
  if (got < 0) read_error_ = os_error_text(errno);
  // Counted as read: a file of /proc reports 0 bytes and may never end.
  if (got > 0) bytes_read_ += static_cast<std::uint64_t>(got);
  if (bytes_read_ > files::kMaxImportBytes) {
    read_error_ = "file is larger than the 100 MB limit";
    got = 0;
  }
  buffer_.resize(kept + static_cast<std::size_t>(got > 0 ? got : 0));
  if (got == 0) at_end_ = true;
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
    return std::unexpected(AppError::csv("line " + std::to_string(line_) + ": " + *std::exchange(read_error_, {})));
  }

  const std::size_t record_line = line_;
  const auto fault_at_line = [&](const std::string& text) {
    return std::unexpected(AppError::csv("line " + std::to_string(record_line) + ": " + text));
  };
  CsvRecord record;
  bool quotes_closed = true;
  while (true) {
    if (record.size() == kMaxCellsPerRecord) {
      // The rest of the file is no longer read as records: where this one ends is unknown.
      end_file();
      return fault_at_line("a record has more than the limit of " + std::to_string(kMaxCellsPerRecord) + " cells");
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
    return fault_at_line(*std::exchange(read_error_, std::nullopt));
  }
  if (!quotes_closed) return fault_at_line("quoted cell not closed before the end of the file");

  for (const auto& cell : record) {
    if (cell.find('\0') != std::string::npos) {
      end_file();
      return fault_at_line(std::string(kNotText));
    }
  }
  for (std::size_t index = 0; index < record.size(); ++index) {
    if (auto fault = find_utf8_fault(record[index])) {
      return std::unexpected(AppError::csv("line " + std::to_string(record_line) + ", field " +
                                           std::to_string(index + 1) + ": " + describe_utf8_fault(*fault)));
    }
    if (options_.trim) record[index] = std::string(trim_white_space(record[index]));
    if (record[index].size() > models::kMaxTextBytes) {
      return std::unexpected(AppError::csv("line " + std::to_string(record_line) + ", field " +
                                           std::to_string(index + 1) + ": " + models::text_too_long(models::kMaxTextBytes)));
    }
  }
  return record;
}

}  // namespace lumevrin::csv
