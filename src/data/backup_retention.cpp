/*
 * Reads the retention count from its setting text and trims a backup folder to such a count. Age
 * is judged by file name alone, so a changed modification time does not alter which backups go.
 */
#include "data/backup_retention.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string>
#include <vector>

#include "data/backup_files.hpp"

namespace lumevrin::data {

std::optional<std::uint64_t> parse_backup_keep(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  // Refuses "", "+", "++5", "-5" and "5 " before any conversion.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits past any 64-bit number still ask for more than the offer.
  if (error == std::errc::result_out_of_range) return kMaxBackupKeep;
  if (error != std::errc() || end != text.data() + text.size() || value < kMinBackupKeep) return std::nullopt;
  // "+007" gives 7 and "600" gives 500, while "0" has already been refused.
  return std::min(value, kMaxBackupKeep);
}

Status trim_backups(const std::filesystem::path& folder, std::uint64_t keep,
                    const std::filesystem::path& just_written, const std::filesystem::path& db_path) {
  // The whole listing is taken before the first deletion, so no folder is changed while it is
  // being read.
  auto backups = backup_files_in(folder);
  if (!backups) return std::unexpected(backups.error());
  std::vector<std::string> names;
  for (const auto& backup : *backups) names.push_back(backup.path.filename().native());
  // std::string compares as unsigned bytes, so this is byte order, newest name first.
  std::sort(names.begin(), names.end(), std::greater<>());
  for (std::size_t index = 0; index < names.size(); ++index) {
    // With `keep` 2 and names D, C, B, A where B was just written, D and C stay by rank, B by
    // name, and only A goes: `keep` + 1 files can remain.
    if (index < keep || names[index] == just_written.filename().native()) continue;
    delete_backup(folder / names[index], db_path);
  }
  return {};
}

}  // namespace lumevrin::data
