/*
 * Reads a path as a text argument first, then turns one that holds a NUL into an invalid-argument
 * error.
 */
#include "core/dispatch/path_arguments.hpp"

namespace lumevrin {
namespace {

constexpr std::string_view kNulInPath = "a path may not hold a NUL character";

bool holds_nul(const std::string& path) { return path.find('\0') != std::string::npos; }

}  // namespace

ArgResult<std::string> PathArg::read(const CallContext& call) const {
  auto path = TextArg{key}.read(call);
  if (path && holds_nul(*path)) return std::unexpected(invalid_args(call, key, kNulInPath));
  return path;
}

ArgResult<std::optional<std::string>> OptionalPathArg::read(const CallContext& call) const {
  auto path = OptionalTextArg{key}.read(call);
  // Tests in turn for a failed read and an absent value; both go back unchanged.
  if (path && *path && holds_nul(**path)) return std::unexpected(invalid_args(call, key, kNulInPath));
  return path;
}

}  // namespace lumevrin
