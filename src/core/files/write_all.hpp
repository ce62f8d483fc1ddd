#pragma once

#include <cstddef>
#include <string_view>

#include "core/app_error.hpp"

namespace lumevrin::files {

// Writes every byte of `bytes` to `fd`: a write cut short by a signal or by the system taking
// fewer bytes than asked goes on with the rest. The first error stops it (Io, with the system's
// text), so a disk that fills part-way is an error, never a shorter file.
Status write_all(int fd, std::string_view bytes);

// Reads up to `size` bytes of `fd` into `buffer`, again when a signal cuts the read short.
// Answers how many were read, 0 at the end, or Io with the system's text.
Result<std::size_t> read_some(int fd, char* buffer, std::size_t size);

}  // namespace lumevrin::files
