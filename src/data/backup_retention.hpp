#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/app_error.hpp"

namespace lumevrin::data {

inline constexpr std::uint64_t kDefaultBackupKeep = 10;
// The counts the settings page offers.
inline constexpr std::uint64_t kMinBackupKeep = 1;
inline constexpr std::uint64_t kMaxBackupKeep = 500;

// `backup_keep` as a retention count: decimal digits with one optional leading "+", nothing
// else. A count above what the settings page offers (from a restored file or an older version)
// keeps the most it offers: never fewer backups than the user asked for. None for any other
// text, 0 among them; the caller then keeps the default: a 0 read as a count would delete every
// older backup at the next run, the copies from before a restore among them.
std::optional<std::uint64_t> parse_backup_keep(std::string_view text);

// Keeps the `keep` backups of `folder` (backup_files_in) with the highest names and deletes the
// rest with their log files (delete_backup), except `just_written`: backups named after a clock
// that ran ahead sort above it and must not delete the copy the user has just asked for. A
// deletion that fails is skipped; only a folder that cannot be listed is an error. The files of
// the database at `db_path` are never deleted, whatever their names.
Status trim_backups(const std::filesystem::path& folder, std::uint64_t keep,
                    const std::filesystem::path& just_written, const std::filesystem::path& db_path);

}  // namespace lumevrin::data
