#include "store/attachment_store.hpp"

#include <algorithm>

namespace lumevrin::store {

namespace fs = std::filesystem;

Result<fs::path> attachment_store(const fs::path& db_path) {
  if (db_path.empty() || !db_path.has_relative_path()) return std::unexpected(AppError::other("invalid db path"));
  std::error_code error;
  const fs::path absolute = fs::absolute(db_path, error);
  if (error) return std::unexpected(AppError::io(error));
  return absolute.parent_path() / "attachments";
}

std::string attached_file_name(const fs::path& source) {
  // As a path is read component by component: "." and a trailing separator name no file.
  std::string last;
  for (const auto& component : source.relative_path()) {
    const std::string name = component.string();
    if (!name.empty() && name != ".") last = name;
  }
  if (last.empty() || last == "..") return "file";
  return last;
}

std::string extension_of(const std::string& file_name) {
  const auto dot = file_name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  return file_name.substr(dot + 1);
}

std::string stored_name(const std::string& id, const std::string& file_name) {
  const auto dot = file_name.rfind('.');
  if (dot == std::string::npos || dot == 0) return id;
  return id + "." + extension_of(file_name);
}

bool is_inside_store(const fs::path& store, const fs::path& stored_path) {
  std::error_code error;
  const fs::path resolved_store = fs::weakly_canonical(store, error);
  if (error) return false;
  const fs::path resolved_file = fs::weakly_canonical(stored_path, error);
  if (error) return false;
  const auto [store_end, file_at] =
      std::mismatch(resolved_store.begin(), resolved_store.end(), resolved_file.begin(), resolved_file.end());
  // weakly_canonical leaves an empty last component for a trailing separator; that names the
  // folder itself, not a file in it.
  return store_end == resolved_store.end() && file_at != resolved_file.end() && !file_at->empty();
}

}  // namespace lumevrin::store
