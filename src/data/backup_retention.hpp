#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/app_error.hpp"

namespace lumevrin::data {

inline constexpr std::uint64_t kDefaultBackupKeep = 10;

// `backup_keep` as an unsigned 64-bit decimal: digits with one optional leading "+", nothing
// else. None for any other text; the caller then keeps the default.
std::optional<std::uint64_t> parse_backup_keep(std::string_view text);

// Keeps the `keep` entries of `folder` with the highest backup names and deletes the regular
// files among the rest, except `just_written`: a keep count of 0, or stray names that sort
// above the dated ones, must not delete the copy the user has just asked for. A deletion
// that fails is skipped; only a folder that cannot be listed is an error. The files of the
// database at `db_path` are never deleted, whatever their names.
Status trim_backups(const std::filesystem::path& folder, std::uint64_t keep,
                    const std::filesystem::path& just_written, const std::filesystem::path& db_path);

}  // namespace lumevrin::data
