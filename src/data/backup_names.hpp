#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/app_error.hpp"
#include "core/clock.hpp"

namespace lumevrin::data {

// "lumevrin-" + local "%Y%m%d-%H%M%S" + ".db": 27 bytes whose byte order is their time order.
std::string backup_file_name(SystemTime time);

// Whether `file_name` has exactly the form backup_file_name gives: "lumevrin-", 8 digits, "-", 6
// digits, ".db". A user's own copy under a longer name ("…-avant-import.db", "… (copie).db",
// "….db.bak") and a backup's -wal, -shm or -journal file are no backup: retention would
// otherwise count them as the newest and delete real backups in their place.
bool is_backup_file_name(std::string_view file_name);

// `time` in local time, as strftime writes `pattern`.
std::string local_time_text(std::time_t time, const char* pattern);

// The page receives paths as text: bytes that are not UTF-8 become U+FFFD.
std::string lossy_text(std::string_view bytes);
inline std::string path_text(const std::filesystem::path& path) { return lossy_text(path.native()); }

// `backups` beside the database file; it moves with the database.
Result<std::filesystem::path> backup_folder(const std::filesystem::path& db_path);

}  // namespace lumevrin::data
