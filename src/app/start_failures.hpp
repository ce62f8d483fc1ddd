#pragma once

#include <filesystem>
#include <string_view>

#include "core/app_error.hpp"
#include "core/database/open_database.hpp"

// The words of a start that cannot use its database: each names the file or folder, says what is
// wrong with it and what the user can do, and ends with starting Lumevrin again.
namespace lumevrin::start_failure {

AppError folder_read_only(const std::filesystem::path& folder, std::string_view reason);
AppError database_read_only(const std::filesystem::path& db_path, std::string_view reason);
AppError database_is_a_folder(const std::filesystem::path& db_path);
AppError recorded_database_missing(const std::filesystem::path& db_path, const std::filesystem::path& config_dir);
AppError database_link_missing(const std::filesystem::path& db_path, const std::filesystem::path& target);
AppError not_a_database(const std::filesystem::path& db_path);
// An open that SQLite refused, worded by its kind; one of no known kind keeps SQLite's own words.
AppError database_not_opened(const std::filesystem::path& db_path, const database::OpenError& error);

}  // namespace lumevrin::start_failure
