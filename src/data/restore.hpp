#pragma once

#include <filesystem>
#include <string>

#include "core/app_error.hpp"
#include "core/app_state.hpp"

namespace lumevrin::data {

// Replaces the content of the open database with the rows of the SQLite database at `path`,
// through the program's own connection, so the running program, its write-ahead log and the
// next start all see the restored data. The file is opened read-only and never run: a database
// is built beside the live one from this program's own schema, filled with the file's rows of
// the tables and columns its version has, checked (value types, links, integrity_check),
// migrated, and only then copied in. A file with a write-ahead log beside it is read from a copy
// of both made beside the live database, so nothing is ever made beside the user's file. A file
// that is not a database of this program, or the database in use itself or one of its files
// (recognised before it is opened), is refused with the reason, and the database stays as it was.
Status restore_from_backup(AppState& state, const std::string& path);

// Removes the side files an interrupted restore left in `folder`; called at start, once the
// database's lock is held.
void remove_restore_leftovers(const std::filesystem::path& folder);

}  // namespace lumevrin::data
