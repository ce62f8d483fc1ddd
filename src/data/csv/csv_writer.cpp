/*
 * Turns rows of cells into comma-separated lines in a memory buffer and hands that buffer to a
 * replacing file once it has grown large enough. write_row gathers the lines, drain empties them
 * into the file, and flush drains the remainder before it commits. A failed drain in flush returns
 * before the commit, so an incomplete file does not take the target's place.
 */
#include "data/csv/csv_writer.hpp"

#include <utility>

namespace lumevrin::csv {
namespace {

constexpr std::size_t kBufferCapacity = 8 * 1024;

bool needs_quotes(std::string_view cell) { return cell.find_first_of(",\"\r\n") != std::string_view::npos; }

}  // namespace

void append_cell(std::string& out, std::string_view cell) {
  if (!needs_quotes(cell)) {
    out.append(cell);
    return;
  }
  out.push_back('"');
  for (const char c : cell) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

Result<CsvWriter> CsvWriter::create(const std::filesystem::path& path, const files::ProtectedFiles* protect) {
  auto file = files::ReplacingFile::create(path, protect);
  if (!file) {
    if (file.error().kind() == AppError::Kind::Other) return std::unexpected(file.error());  // a refusal
    return std::unexpected(AppError::csv(file.error().inner()));
  }
  return CsvWriter(std::move(*file));
}

CsvWriter::CsvWriter(CsvWriter&& other) noexcept
    : file_(std::move(other.file_)), buffer_(std::move(other.buffer_)) {}

Status CsvWriter::write_row(std::span<const std::string> cells) {
  for (std::size_t index = 0; index < cells.size(); ++index) {
    if (index > 0) buffer_.push_back(',');
    append_cell(buffer_, cells[index]);
  }
  buffer_.push_back('\n');
  // The capacity is a threshold tested after a whole row, not a cap: a 20 KB row is held in full,
  // then written in one go.
  if (buffer_.size() < kBufferCapacity) return {};
  auto drained = drain();
  if (!drained) return std::unexpected(AppError::csv(drained.error().inner()));
  return {};
}

Status CsvWriter::flush() {
  if (auto drained = drain(); !drained) return drained;
  return file_.commit();
}

Status CsvWriter::drain() { return file_.write(std::exchange(buffer_, {})); }

}  // namespace lumevrin::csv
