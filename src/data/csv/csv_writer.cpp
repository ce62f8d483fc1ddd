#include "data/csv/csv_writer.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

Result<CsvWriter> CsvWriter::create(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected(AppError::csv(os_error_text(errno)));
  return CsvWriter(fd);
}

CsvWriter::CsvWriter(CsvWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), buffer_(std::move(other.buffer_)) {}

CsvWriter::~CsvWriter() {
  if (fd_ < 0) return;
  (void)drain();
  ::close(fd_);
}

Status CsvWriter::write_row(std::span<const std::string> cells) {
  for (std::size_t index = 0; index < cells.size(); ++index) {
    if (index > 0) buffer_.push_back(',');
    append_cell(buffer_, cells[index]);
  }
  buffer_.push_back('\n');
  if (buffer_.size() < kBufferCapacity) return {};
  auto drained = drain();
  if (!drained) return std::unexpected(AppError::csv(drained.error().inner()));
  return {};
}

Status CsvWriter::flush() { return drain(); }

Status CsvWriter::drain() {
  std::string pending = std::exchange(buffer_, {});
  std::size_t written = 0;
  while (written < pending.size()) {
    const ssize_t put = ::write(fd_, pending.data() + written, pending.size() - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(AppError::io(os_error_text(errno)));
    }
    written += static_cast<std::size_t>(put);
  }
  return {};
}

}  // namespace lumevrin::csv
