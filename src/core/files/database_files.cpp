#include "core/files/database_files.hpp"

namespace lumevrin::files {
namespace {

std::filesystem::path resolved(const std::filesystem::path& path) {
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  if (error) return path.lexically_normal();
  auto canonical = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : canonical;
}

}  // namespace

bool names_database_file(const std::filesystem::path& db_path, const std::filesystem::path& candidate) {
  const auto resolved_candidate = resolved(candidate);
  for (const char* suffix : kDatabaseFileSuffixes) {
    const std::filesystem::path file = db_path.native() + suffix;
    std::error_code ignored;
    if (std::filesystem::equivalent(candidate, file, ignored)) return true;
    if (resolved(file) == resolved_candidate) return true;
  }
  return false;
}

}  // namespace lumevrin::files
