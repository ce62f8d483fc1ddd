#pragma once

#include "core/app_error.hpp"

struct sqlite3;

namespace lumevrin::sqlite {

// The error SQLite reports for the last call on `db`, copied now: a later statement (a
// ROLLBACK, say) would overwrite SQLite's message. For the wrapper's own files, which hold the
// raw handle.
AppError last_error(sqlite3* db, int code);

}  // namespace lumevrin::sqlite
