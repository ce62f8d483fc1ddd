#include "data/backup_retention.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string>
#include <vector>

#include "core/files/database_files.hpp"
#include "data/backup_names.hpp"

namespace lumevrin::data {

std::optional<std::uint64_t> parse_backup_keep(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits past any 64-bit number still ask for more than the offer.
  if (error == std::errc::result_out_of_range) return kMaxBackupKeep;
  if (error != std::errc() || end != text.data() + text.size() || value < kMinBackupKeep) return std::nullopt;
  return std::min(value, kMaxBackupKeep);
}

Status trim_backups(const std::filesystem::path& folder, std::uint64_t keep,
                    const std::filesystem::path& just_written, const std::filesystem::path& db_path) {
  std::error_code error;
  std::filesystem::directory_iterator listing(folder, error);
  if (error) return std::unexpected(AppError::io(error));
  std::vector<std::string> names;
  for (; listing != std::filesystem::directory_iterator(); listing.increment(error)) {
    std::string name = listing->path().filename().native();
    if (is_backup_file_name(name)) names.push_back(std::move(name));
  }
  // std::string compares as unsigned bytes, so this is byte order, newest name first.
  std::sort(names.begin(), names.end(), std::greater<>());
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (index < keep || names[index] == just_written.filename().native()) continue;
    const auto path = folder / names[index];
    std::error_code ignored;
    if (std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::regular) continue;
    if (files::names_database_file(db_path, path)) continue;
    std::filesystem::remove(path, ignored);
  }
  return {};
}

}  // namespace lumevrin::data
