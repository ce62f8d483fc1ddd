#pragma once

#include <span>
#include <string_view>

namespace lumevrin::commands {

struct MimeTableEntry {
  std::string_view extension;  // lower case, without the dot
  std::string_view type;
};

// Every (extension, type) pair of the system's mime.types, in the file's order; an extension
// may appear under several types. Generated at build time.
std::span<const MimeTableEntry> mime_table();

}  // namespace lumevrin::commands
