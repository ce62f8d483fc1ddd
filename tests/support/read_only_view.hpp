#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lumevrin::testing {

// Runs `body` in a child process that sees the file or folder `target` read-only, and answers
// the text `body` returned; none when no read-only view could be made (the caller skips).
//
// Root ignores file modes, and the tests run as root here and in CI: a chmod would let every
// write through. As root the child makes `target` a read-only bind mount in a mount namespace of
// its own (seen by nothing else, gone with the child), which stops root as well (EROFS).
// Otherwise it takes the write bits off `target` for the child's run.
std::optional<std::string> in_read_only_view(const std::filesystem::path& target,
                                             const std::function<std::string()>& body);

}  // namespace lumevrin::testing
