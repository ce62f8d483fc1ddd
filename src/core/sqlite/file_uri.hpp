#pragma once

#include <string>
#include <string_view>

namespace lumevrin::sqlite {

// The URI that names the file at `path` for SQLite, so that parameters (mode=ro, immutable=1)
// can follow it. Every byte outside the unreserved set is escaped, so no path can be read as URI
// syntax.
std::string file_uri(std::string_view path);

}  // namespace lumevrin::sqlite
