#include "data/backup_names.hpp"

#include "core/utf8.hpp"

namespace lumevrin::data {

std::string local_time_text(std::time_t time, const char* pattern) {
  std::tm local{};
  localtime_r(&time, &local);
  char buffer[64];
  const std::size_t length = std::strftime(buffer, sizeof buffer, pattern, &local);
  return std::string(buffer, length);
}

std::string backup_file_name(SystemTime time) {
  return "lumevrin-" + local_time_text(std::chrono::system_clock::to_time_t(time), "%Y%m%d-%H%M%S") + ".db";
}

bool is_backup_file_name(std::string_view file_name) {
  // Each character of the form: '9' stands for any digit, every other for itself.
  static constexpr std::string_view kForm = "lumevrin-99999999-999999.db";
  if (file_name.size() != kForm.size()) return false;
  for (std::size_t index = 0; index < kForm.size(); ++index) {
    const char c = file_name[index];
    if (kForm[index] == '9' ? (c < '0' || c > '9') : c != kForm[index]) return false;
  }
  return true;
}

std::string lossy_text(std::string_view bytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string text;
  while (auto fault = find_utf8_fault(bytes)) {
    text.append(bytes.substr(0, fault->valid_up_to));
    text.append(kReplacement);
    // A sequence cut off by the end of the text is replaced as a whole.
    if (fault->error_length == 0) return text;
    bytes.remove_prefix(fault->valid_up_to + fault->error_length);
  }
  text.append(bytes);
  return text;
}

Result<std::filesystem::path> backup_folder(const std::filesystem::path& db_path) {
  // A bare file name has the current folder as its parent; only a root or nothing has none.
  if (db_path.empty() || db_path == db_path.root_path()) {
    return std::unexpected(AppError::other("db path has no parent directory"));
  }
  return db_path.parent_path() / "backups";
}

}  // namespace lumevrin::data
