#pragma once

#include <filesystem>

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "core/files/protected_files.hpp"

namespace lumevrin::data {

// The program's own files, which an export must never replace: the database in use and its
// -wal, -shm, -journal and lock files, db_config.json (an export there sends the next start to
// the default database), every file of the backups folder and of the attachment store.
// Refused with "export failed: the target is one of the program's own files (…)".
files::ProtectedFiles program_files(AppState& state);

// Made ready for an export: refused when it names one of the program's files (the check is made
// again when the file is opened and right before it replaces the target), then its folder is
// created with any missing parents (Io). Answers the files to hand to the writer.
Result<files::ProtectedFiles> prepare_export_target(AppState& state, const std::filesystem::path& target);

}  // namespace lumevrin::data
