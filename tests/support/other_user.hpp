#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace lumevrin::testing {

// Gives `path` to another user (nobody, 65534), as a folder someone else made or planted would
// be. Only root can: a normal user's run answers why not, for the test to leave that case out
// and say so.
std::expected<void, std::string> give_to_another_user(const std::filesystem::path& path);

}  // namespace lumevrin::testing
