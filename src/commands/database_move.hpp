#pragma once

#include <filesystem>
#include <functional>

#include "core/app_error.hpp"
#include "core/app_state.hpp"

namespace lumevrin::commands {

// Moves the database in use to `target`, a path where no file exists yet: a consistent copy
// taken under the lock (every commit, whatever the write-ahead log holds), the attachment
// store's files copied beside it and the stored paths rewritten in the copy, then `record`
// (which notes the new location for the next start) and, once it succeeded, the open connection
// and `db_path` switched to the copy at once, so nothing written after the move stays behind
// in the old file. Any failure removes what the move made and leaves the database in use, the
// old file and its attachments as they were.
//
// Errors: "copy database file: …" (the target exists, names a file of the database in use, or
// cannot be written), "create destination dir: …", "copy attachments: …", or what `record`
// answers.
Status move_database(AppState& state, const std::filesystem::path& target, const std::function<Status()>& record);

// At start, before the database at `db_path` is opened: the files of a move that a crash cut
// short are removed, unless the move had got as far as recording its target as the location.
void remove_interrupted_move(const std::filesystem::path& config_dir, const std::filesystem::path& db_path);

}  // namespace lumevrin::commands
