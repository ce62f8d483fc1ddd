#pragma once

#include <filesystem>
#include <string_view>

#include "core/app_error.hpp"
#include "core/database/open_database.hpp"

// The words of a start that cannot use its database: each names the file or folder, says what is
// wrong with it and what the user can do, and ends with starting Lumevrin again.
namespace lumevrin::start_failures {

AppError folder_read_only(const std::filesystem::path& folder, std::string_view reason);
AppError database_read_only(const std::filesystem::path& db_path, std::string_view reason);
AppError database_is_a_folder(const std::filesystem::path& db_path);
AppError recorded_database_missing(const std::filesystem::path& db_path, const std::filesystem::path& config_dir);
AppError database_link_missing(const std::filesystem::path& db_path, const std::filesystem::path& target);
// The file is not a database, or SQLite finds it damaged: the user is told to move it aside with
// its -wal and -shm files before putting a copy in its place.
AppError not_a_database(const std::filesystem::path& db_path);
AppError database_damaged(const std::filesystem::path& db_path, std::string_view reason);
// The write-ahead log beside the database does not fit it (a file was put in the database's
// place with the old log still beside it).
AppError log_of_another_database(const std::filesystem::path& db_path);
// The rollback journal beside the database does not fit it, or is another program's, of a write
// to several databases at once.
AppError journal_of_another_database(const std::filesystem::path& db_path);
AppError journal_of_several_databases(const std::filesystem::path& db_path);
// An open that SQLite refused, worded by its kind; one of no known kind keeps SQLite's own words.
AppError database_not_opened(const std::filesystem::path& db_path, const database::OpenError& error);

}  // namespace lumevrin::start_failures
