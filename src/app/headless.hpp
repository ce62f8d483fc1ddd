#pragma once

namespace lumevrin {

// Without a window: runs the setup step's data path on the default database, says where the
// database is and exits.
int run_headless(int argc, char** argv);

}  // namespace lumevrin
