#pragma once

#include <sqlite3.h>

#include "core/sqlite/connection.hpp"

namespace lumevrin::sqlite {

// A connection's raw handle, for what a test or a benchmark does beside the wrapper: trace the
// statements a command runs, add a function to a query, run a floor's plain SQL on the same
// connection. The program itself has no way to it.
struct ConnectionPeer {
  static sqlite3* handle(Connection& connection) { return connection.db_; }
};

}  // namespace lumevrin::sqlite
