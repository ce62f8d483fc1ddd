#pragma once

#include <expected>
#include <memory>
#include <string>

#include "support/temp_dir.hpp"

namespace lumevrin::testing {

// A fresh folder on another file system than the system's temporary folder, for what must copy
// where a rename cannot go (EXDEV). It is made under /dev/shm, the memory file system of most
// machines; a container or a minimal root may have none, a read-only one, or one on the same
// file system: the answer then says why, for the test to skip with it.
std::expected<std::unique_ptr<TempDir>, std::string> folder_on_another_file_system();

}  // namespace lumevrin::testing
