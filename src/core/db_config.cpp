#include "core/db_config.hpp"

#include <cctype>
#include <vector>

#include "core/file_io.hpp"
#include "core/files/replacing_file.hpp"
#include "core/json_parse.hpp"
#include "models/json_text.hpp"

namespace lumevrin {

Result<std::optional<std::string>> read_custom_db_path(const std::filesystem::path& config_dir) {
  const auto file = config_dir / kDbConfigFileName;
  std::error_code missing;
  (void)std::filesystem::status(file, missing);
  if (missing) return std::optional<std::string>();
  auto text = read_file_utf8(file);
  if (!text) return std::unexpected(AppError::other("read db_config: " + text.error().inner()));
  auto document = parse_json_document(*text);
  if (!document) return std::unexpected(AppError::other("parse db_config: " + document.error()));
  if (document->is_object()) {
    auto member = document->find("custom_db_path");
    if (member != document->end() && member->is_string() && !member->get_ref<const std::string&>().empty()) {
      return std::optional<std::string>(member->get<std::string>());
    }
  }
  return std::optional<std::string>();
}

std::filesystem::path choose_database_path(const std::filesystem::path& config_dir) {
  auto recorded = read_custom_db_path(config_dir);
  if (recorded && *recorded) return std::filesystem::path(**recorded);
  return config_dir / kDefaultDbFileName;
}

Status write_db_config(const std::filesystem::path& config_dir, const std::string& path) {
  std::string document = "{\n  \"custom_db_path\": ";
  append_json_string(document, path);
  document += "\n}";
  // Written aside and renamed into place: a record cut short would send the next start, without
  // a word, to the default database.
  auto file = files::ReplacingFile::create(config_dir / kDbConfigFileName);
  Status written = file ? file->write(document) : Status(std::unexpected(file.error()));
  if (written) written = file->commit();
  if (!written) return std::unexpected(AppError::other("write db_config: " + written.error().inner()));
  return {};
}

Status write_move_marker(const std::filesystem::path& config_dir, const std::filesystem::path& target) {
  auto file = files::ReplacingFile::create(config_dir / kMoveMarkerFileName);
  Status written = file ? file->write(target.string()) : Status(std::unexpected(file.error()));
  if (written) written = file->commit();
  if (!written) return std::unexpected(AppError::other("write move record: " + written.error().inner()));
  return {};
}

std::optional<std::filesystem::path> read_move_marker(const std::filesystem::path& config_dir) {
  auto text = read_file_utf8(config_dir / kMoveMarkerFileName);
  if (!text || text->empty()) return std::nullopt;
  return std::filesystem::path(*text);
}

void remove_move_marker(const std::filesystem::path& config_dir) {
  std::error_code ignored;
  std::filesystem::remove(config_dir / kMoveMarkerFileName, ignored);
}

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

}  // namespace lumevrin
