#pragma once

#include <filesystem>
#include <string_view>

#include "core/app_error.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/temporary_database_file.hpp"

namespace lumevrin::database {

// Whether SQLite reads `companion` (a -wal or -journal file) with its database: it is there and
// holds something.
bool holds_anything(const std::filesystem::path& companion);

// A copy of the database file open as `file` at `path`, with the write-ahead log and rollback
// journal that hold anything beside the file SQLite opens for `path`, made in `folder` as a
// TemporaryDatabaseFile named with `prefix` and `suffix`, and opened once for writing, so that
// SQLite rolls the journal back or takes in the log there. The copy then reads as SQLite reads
// the file, while the user's files are not changed and nothing is made beside them. The journal
// is the caller's to vet first (files::names_super_journal). Errors are Io, a companion's
// naming it.
Result<files::TemporaryDatabaseFile> settled_copy(const files::FileDescriptor& file, const std::filesystem::path& path,
                                                  const std::filesystem::path& folder, std::string_view prefix,
                                                  std::string_view suffix);

}  // namespace lumevrin::database
