#include "commands/database_location.hpp"

#include <cctype>
#include <vector>

#include "core/db_config.hpp"
#include "core/file_io.hpp"

namespace lumevrin::commands {
namespace {

struct PathShape {
  bool absolute = false;
  std::vector<std::string> components;
};

PathShape shape_of(std::string_view text) {
  PathShape shape;
  shape.absolute = !text.empty() && (text.front() == '/' || text.front() == '\\');
  std::string current;
  auto flush = [&] {
    if (!current.empty() && current != ".") shape.components.push_back(current);
    current.clear();
  };
  for (char c : text) {
    if (c == '/' || c == '\\') {
      flush();
    } else {
      current.push_back(c);
    }
  }
  flush();
  if (!shape.components.empty()) {
    auto& first = shape.components.front();
    if (first.size() == 2 && first[1] == ':' && std::isalpha(static_cast<unsigned char>(first[0]))) {
      first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
    }
  }
  return shape;
}

}  // namespace

bool same_path(std::string_view left, std::string_view right) {
  const PathShape a = shape_of(left);
  const PathShape b = shape_of(right);
  return a.absolute == b.absolute && a.components == b.components;
}

std::string get_db_path(AppState& state) { return state.db_path.string(); }

Result<std::optional<std::string>> get_custom_db_path(AppState& state) {
  return read_custom_db_path(state.config_dir);
}

Status set_custom_db_path(AppState& state, const std::optional<std::string>& path) {
  if (path && !path->empty() && !same_path(*path, state.db_path.string())) {
    const std::filesystem::path target(*path);
    if (target.has_parent_path()) {
      if (auto made = create_dir_all(target.parent_path()); !made) {
        return std::unexpected(AppError::other("create destination dir: " + made.error().inner()));
      }
    }
    {
      auto db = lock_db(state);
      if (!db) return std::unexpected(db.error());
      // The checkpoint's result row is not looked at: a checkpoint another connection keeps
      // from finishing is no error, and the copy is taken all the same.
      if (auto checkpoint = (*db)->execute_batch("PRAGMA wal_checkpoint(FULL);"); !checkpoint) {
        return checkpoint;
      }
    }
    std::error_code copy_error;
    std::filesystem::copy_file(state.db_path, target, std::filesystem::copy_options::overwrite_existing, copy_error);
    if (copy_error) return std::unexpected(AppError::other("copy database file: " + os_error_text(copy_error)));
  }
  return write_db_config(state.config_dir, path.value_or(""));
}

std::vector<CommandEntry> database_location_commands() {
  const StateArg state{"state"};
  return {
      sync_command(
          "get_db_path", [](AppState& s) -> Result<std::string> { return get_db_path(s); }, state),
      sync_command("get_custom_db_path", get_custom_db_path, state),
      sync_command("set_custom_db_path", set_custom_db_path, state, OptionalTextArg{"path"}),
  };
}

}  // namespace lumevrin::commands
