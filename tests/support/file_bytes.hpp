#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

#include "core/app_error.hpp"

namespace lumevrin::testing {

// Makes `path` hold exactly `bytes`, made or emptied first.
inline Status write_file_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return std::unexpected(AppError::io("cannot write " + path.string()));
  return {};
}

}  // namespace lumevrin::testing
