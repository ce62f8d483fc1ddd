#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_error.hpp"

namespace lumevrin {

inline constexpr const char* kDbConfigFileName = "db_config.json";
inline constexpr const char* kDefaultDbFileName = "lumevrin.db";

// The recorded location: the member `custom_db_path` when it is a non-empty string. None, the
// default location, when there is no file, or the member is missing or the empty string. A file
// that exists but is not a record as the program writes it (unreadable, empty, a folder, not
// UTF-8, not JSON, not an object, a member that is not a string) is an error: "read db_config: "
// or "parse db_config: " followed by what is wrong. A leading byte-order mark is read past.
Result<std::optional<std::string>> read_custom_db_path(const std::filesystem::path& config_dir);

// The database the setup step opens: the recorded location, or lumevrin.db in the
// configuration folder when none is recorded. A damaged record is an error naming the file,
// what is wrong with it and how to go back to the default: opening the default in its place
// would hide the user's data and send new work to a file they do not expect.
Result<std::filesystem::path> choose_database_path(const std::filesystem::path& config_dir);

// Writes db_config.json (two-space indent, no final line break) recording `path`.
Status write_db_config(const std::filesystem::path& config_dir, const std::string& path);

// A move of the database in progress: the path it copies to, recorded in the configuration
// folder before the copy starts and removed once the move ended either way, so the start after
// a crash part-way can remove what it left. Reading answers none when no move was under way.
inline constexpr const char* kMoveMarkerFileName = ".lumevrin-move-target";
Status write_move_marker(const std::filesystem::path& config_dir, const std::filesystem::path& target);
std::optional<std::filesystem::path> read_move_marker(const std::filesystem::path& config_dir);
void remove_move_marker(const std::filesystem::path& config_dir);

// Whether two path texts name the same file, component by component: both slashes separate,
// repeated separators and "." do not count, a drive letter's case does not count.
bool same_path(std::string_view left, std::string_view right);

}  // namespace lumevrin
