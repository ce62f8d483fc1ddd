#pragma once

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "core/platform/app_handle.hpp"

namespace lumevrin::data {

// Moves the ".db" files of the configuration folder's `backups` into the backup folder beside
// the database when the two differ (a custom database location). Files already present there,
// and the database in use with its companion files, stay where they are. Across file systems a
// file is copied as a PartialBackup and its original removed only once the copy is whole and
// named; a file that cannot be moved is skipped and stays where it is, for a later start.
Status migrate_legacy_backups(AppHandle& app, AppState& state);

}  // namespace lumevrin::data
