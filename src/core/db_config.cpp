/*
 * Keeps two small records in the configuration folder, the database location and the target of a
 * move under way, and compares paths as text. Both location readers go through read_record, which
 * keeps "nothing recorded" apart from "recorded but damaged", and each words the fault for its own
 * caller. Both writers create a replacing file, write it and commit it, and stop at the first step
 * that fails.
 */
#include "core/db_config.hpp"

#include <cctype>
#include <vector>

#include "core/files/regular_file.hpp"
#include "core/files/replacing_file.hpp"
#include "core/json_parse.hpp"
#include "core/utf8.hpp"
#include "models/json_text.hpp"

namespace lumevrin {

namespace {

// Far above any path a system takes (4 KiB), far below what would hold the start.
constexpr std::uint64_t kMaxDbConfigBytes = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What is wrong with a db_config.json that is there but holds no record the program wrote.
struct DbConfigFault {
  const char* stage;  // "read" or "parse", as the location command words it
  std::string reason;
};

using RecordRead = models::Expected<std::optional<std::string>, DbConfigFault>;

// Answers in three ways: a path, an empty optional when no location is recorded, or a fault. The
// checks run from the file inwards (kind, size, encoding, JSON, member), so the reason names the
// first thing that is wrong.
RecordRead read_record(const std::filesystem::path& file) {
  std::error_code error;
  // symlink_status looks at the link itself, so a link whose target is gone does not pass for a
  // missing file. The type is tested before the error code because a missing file may set the code
  // too.
  const auto type = std::filesystem::symlink_status(file, error).type();
  if (type == std::filesystem::file_type::not_found) return std::optional<std::string>();
  if (error) return std::unexpected(DbConfigFault{"read", os_error_text(error)});
  if (std::filesystem::is_directory(file, error)) return std::unexpected(DbConfigFault{"read", "it is a folder"});
  auto bytes = files::read_regular_file(file, kMaxDbConfigBytes);
  if (!bytes) return std::unexpected(DbConfigFault{"read", bytes.error().inner()});
  if (!is_valid_utf8(*bytes)) return std::unexpected(DbConfigFault{"read", "it is not UTF-8 text"});
  std::string_view text = *bytes;
  // Dropped before the blank check, so a file holding only the mark and a line break is reported
  // as empty and not as invalid JSON.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return std::unexpected(DbConfigFault{"parse", "it is empty"});
  }
  auto document = parse_json_document(text);
  if (!document) return std::unexpected(DbConfigFault{"parse", "it is not valid JSON (" + document.error() + ")"});
  if (!document->is_object()) return std::unexpected(DbConfigFault{"parse", "it holds no JSON object"});
  auto member = document->find("custom_db_path");
  if (member == document->end()) return std::optional<std::string>();
  if (!member->is_string()) return std::unexpected(DbConfigFault{"parse", "its custom_db_path is not a string"});
  const auto& path = member->get_ref<const std::string&>();
  // The system would read the name only up to the NUL: another file.
  if (path.find('\0') != std::string::npos) {
    return std::unexpected(DbConfigFault{"parse", "its custom_db_path holds a NUL character"});
  }
  if (path.empty()) return std::optional<std::string>();
  return std::optional<std::string>(path);
}

}  // namespace

Result<std::optional<std::string>> read_custom_db_path(const std::filesystem::path& config_dir) {
  auto record = read_record(config_dir / kDbConfigFileName);
  if (!record) {
    // The stage opens the message, as in "read db_config: it is a folder".
    return std::unexpected(AppError::other(std::string(record.error().stage) + " db_config: " + record.error().reason));
  }
  return *record;
}

Result<std::filesystem::path> choose_database_path(const std::filesystem::path& config_dir) {
  const auto file = config_dir / kDbConfigFileName;
  auto record = read_record(file);
  if (!record) {
    return std::unexpected(AppError::other("The database location recorded in the file " + file.string() +
                                           " cannot be read: " + record.error().reason +
                                           ". Lumevrin opened no database. To use the default database instead, "
                                           "remove the file " + file.string() + "."));
  }
  if (*record) return std::filesystem::path(**record);
  return config_dir / kDefaultDbFileName;
}

Status write_db_config(const std::filesystem::path& config_dir, const std::string& path) {
  // The path goes through the JSON writer, so quotes and backslashes in it survive the round trip.
  // An empty path reads back as no recorded location.
  std::string document = "{\n  \"custom_db_path\": ";
  append_json_string(document, path);
  document += "\n}";
  // Written aside and renamed into place: a record cut short would send the next start, without
  // a word, to the default database.
  auto file = files::ReplacingFile::create(config_dir / kDbConfigFileName);
  // A failed create becomes the status here, so commit below is reached only with a file that
  // exists and was fully written.
  Status written = file ? file->write(document) : Status(std::unexpected(file.error()));
  if (written) written = file->commit();
  if (!written) return std::unexpected(AppError::other("write db_config: " + written.error().inner()));
  return {};
}

Status write_move_marker(const std::filesystem::path& config_dir, const std::filesystem::path& target) {
  auto file = files::ReplacingFile::create(config_dir / kMoveMarkerFileName);
  // The marker is the bare path with no line break after it, because read_move_marker takes the
  // whole text as the path.
  Status written = file ? file->write(target.string()) : Status(std::unexpected(file.error()));
  if (written) written = file->commit();
  if (!written) return std::unexpected(AppError::other("write move record: " + written.error().inner()));
  return {};
}

std::optional<std::filesystem::path> read_move_marker(const std::filesystem::path& config_dir) {
  auto text = files::read_file_utf8(config_dir / kMoveMarkerFileName);
  // A marker that cannot be read is treated like one that is absent or empty: the caller sees no
  // move.
  if (!text || text->empty()) return std::nullopt;
  return std::filesystem::path(*text);
}

void remove_move_marker(const std::filesystem::path& config_dir) {
  std::error_code ignored;
  // With an error code passed, remove does not throw on a file system error, and a marker already
  // gone is no failure.
  std::filesystem::remove(config_dir / kMoveMarkerFileName, ignored);
}

namespace {

struct PathShape {
  bool absolute = false;
  std::vector<std::string> components;
};

// Splits a path into its parts without asking the file system. For example, "c:\Data\.\x.db" gives
// the components "C:", "Data", "x.db" with absolute false, and so does "C:/Data//x.db". A ".."
// stays as a component, so "/a/../b" and "/b" differ, and links are not followed.
PathShape shape_of(std::string_view text) {
  PathShape shape;
  // Kept apart from the components, since the leading separator yields none: without the flag "/a"
  // and "a" would compare equal.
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
  // The last component has no separator after it, so it is pushed here.
  flush();
  if (!shape.components.empty()) {
    auto& first = shape.components.front();
    // Only a first component of exactly a letter and a colon has its case changed. The casts
    // matter because isalpha and toupper are undefined for negative char values, which UTF-8 bytes
    // can be.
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
