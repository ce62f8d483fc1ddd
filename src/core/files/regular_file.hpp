#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/app_error.hpp"

namespace lumevrin::files {

// Far above any export, backup or connections file a real user has: the point is to refuse
// what never ends (a device) or would not fit in memory, not to judge sizes.
inline constexpr std::uint64_t kMaxDocumentBytes = std::uint64_t{1} << 30;     // 1 GiB, read whole or streamed
// The JSON import reads its file whole and writes it in one transaction; the CSV imports read
// theirs row by row and commit each record on its own. Both run while the window waits: past
// this they would freeze it for a minute (the JSON import also taking gigabytes), and no export
// or network of a real user comes near it.
inline constexpr std::uint64_t kMaxImportBytes = std::uint64_t{100} << 20;  // 100 MB
inline constexpr std::uint64_t kMaxCopiedFileBytes = std::uint64_t{16} << 30;  // 16 GiB, copied by the system

// An open file descriptor, closed on destruction.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  int release();

 private:
  int fd_;
};

// Opens a file the user named for reading. Only a regular file of at most `max_bytes` is
// accepted: a pipe would block every command until a writer comes, a device or a file of /proc
// or /sys can be endless.
// The open itself never waits (a pipe without writer is refused, not waited for). Errors are
// Io: the system's text, "not a regular file", or "file is larger than the … limit".
Result<FileDescriptor> open_regular_file(const std::filesystem::path& path, std::uint64_t max_bytes);

// The whole content of such a file.
Result<std::string> read_regular_file(const std::filesystem::path& path, std::uint64_t max_bytes);

// The whole content of a file of the program's own (a record it wrote), without read_regular_file's
// checks; errors carry the system's text.
Result<std::string> read_file_bytes(const std::filesystem::path& path);
// As read_file_bytes, refusing text that is not UTF-8 ("stream did not contain valid UTF-8").
Result<std::string> read_file_utf8(const std::filesystem::path& path);
// Passes `bytes` on, or the Io error read_file_utf8 gives for text that is not UTF-8.
Result<std::string> require_utf8(Result<std::string> bytes);

// Copies what is left to read of `source` into a new file at `destination` (never an existing
// one), by the system's own copy where it can; the copy is synced to disk. Past `max_bytes`
// read, it stops with "file is larger than the … limit". A failure removes the part already
// written. Errors are Io.
Status copy_into_new_file(const FileDescriptor& source, const std::filesystem::path& destination,
                          std::uint64_t max_bytes);

// Copies what is left to read of `source` to the end of `target`, as copy_into_new_file does,
// without syncing it.
Status copy_file_contents(const FileDescriptor& source, const FileDescriptor& target, std::uint64_t max_bytes);

// Makes an empty file at `path`, which must not exist yet (an empty file is a new database to
// SQLite). Errors are Io with the system's text.
Status create_empty_file(const std::filesystem::path& path);

// Creates the folder and its missing parents; an existing folder is no error.
Status create_dir_all(const std::filesystem::path& path);

// fsync of a file's content.
Status sync_file(const std::filesystem::path& file);

// fsync of a folder, so a rename or a new entry in it survives a power cut.
Status sync_folder(const std::filesystem::path& folder);

// Gives the entry `from` the name `to` within one file system, never over an entry already
// named `to`: someone's file there stays as it is. Answers the system's error, if any (EEXIST
// when the name is taken, EXDEV across file systems).
std::error_code rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace lumevrin::files
