/*
 * Changes a path's owner and group with chown, and turns a refusal into a text naming the path,
 * the effective uid and the system's reason.
 */
#include "support/other_user.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumevrin::testing {

std::expected<void, std::string> give_to_another_user(const std::filesystem::path& path) {
  constexpr uid_t kNobody = 65534;
  if (::chown(path.c_str(), kNobody, kNobody) != 0) {
    return std::unexpected("cannot give " + path.string() + " to another user as uid " +
                           std::to_string(::geteuid()) + " (" + std::strerror(errno) + ")");
  }
  return {};
}

}  // namespace lumevrin::testing
