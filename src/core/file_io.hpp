#pragma once

#include <filesystem>
#include <string>

#include "core/app_error.hpp"

namespace lumevrin {

// Whole-file helpers whose errors carry the operating system's message and code.
Result<std::string> read_file_bytes(const std::filesystem::path& path);
// As read_file_bytes, refusing text that is not UTF-8 ("stream did not contain valid UTF-8").
Result<std::string> read_file_utf8(const std::filesystem::path& path);
// Passes `bytes` on, or the Io error read_file_utf8 gives for text that is not UTF-8.
Result<std::string> require_utf8(Result<std::string> bytes);
// Creates the folder and its missing parents; an existing folder is no error.
Status create_dir_all(const std::filesystem::path& path);

}  // namespace lumevrin
