/*
 * Builds a copy of a database that can be read apart from the original. The main file's bytes are
 * taken first, from the descriptor the caller already holds, then the companions that hold
 * something. The copy is opened only once they are all in place, because that first read is what
 * brings them in.
 */
#include "core/database/settled_copy.hpp"

#include <sys/stat.h>

#include "core/files/database_files.hpp"
#include "core/sqlite/connection.hpp"
#include "core/sqlite/file_uri.hpp"

namespace lumevrin::database {

bool holds_anything(const std::filesystem::path& companion) {
  // A failed stat, whatever the reason, counts as holding nothing.
  struct stat status {};
  return ::stat(companion.c_str(), &status) == 0 && status.st_size > 0;
}

Result<files::TemporaryDatabaseFile> settled_copy(const files::FileDescriptor& file, const std::filesystem::path& path,
                                                  const std::filesystem::path& folder, std::string_view prefix,
                                                  std::string_view suffix) {
  auto copy = files::TemporaryDatabaseFile::create(folder, prefix, suffix);
  if (!copy) return std::unexpected(copy.error());
  if (auto copied = files::copy_file_contents(file, copy->file(), files::kMaxCopiedFileBytes); !copied) {
    return std::unexpected(copied.error());
  }
  const auto companions = files::database_files(files::file_sqlite_opens(path));
  const auto copied_companions = files::database_files(copy->path());
  // Both lists come from database_files, so one index pairs a source with its place beside the
  // copy, under the copy's own name.
  for (const std::size_t which : {1, 3}) {  // the -wal and the -journal
    if (!holds_anything(companions[which])) continue;
    auto opened = files::open_regular_file(companions[which], files::kMaxCopiedFileBytes);
    if (!opened) return std::unexpected(AppError::io(companions[which].string() + ": " + opened.error().inner()));
    if (auto copied = files::copy_into_new_file(*opened, copied_companions[which], files::kMaxCopiedFileBytes);
        !copied) {
      return std::unexpected(copied.error());
    }
  }
  // A first read on a writing connection does it. A copy SQLite cannot read is the caller's to
  // find, when it reads the copy in its own words.
  {
    auto settling = sqlite::Connection::open(sqlite::file_uri(copy->path().string()), sqlite::IfMissing::fail);
    if (!settling) return std::unexpected(AppError::io(settling.error().inner()));
    (void)settling->execute_batch("PRAGMA schema_version;");
  }
  return copy;
}

}  // namespace lumevrin::database
