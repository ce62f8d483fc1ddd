#include "data/partial_backup.hpp"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include <utility>

#include "core/files/database_files.hpp"
#include "core/files/replacing_file.hpp"

namespace lumevrin::data {
namespace {

constexpr const char* kPartialPrefix = ".lumevrin-backup";
constexpr const char* kPartialSuffix = ".partial";

}  // namespace

PartialBackup::PartialBackup(files::FileDescriptor file, std::filesystem::path path)
    : file_(std::move(file)), path_(std::move(path)) {
  // SQLite may leave a journal beside a snapshot it writes there.
  removal_.add_database_files(path_);
}

Result<PartialBackup> PartialBackup::create(const std::filesystem::path& folder) {
  auto made = files::create_unique_file(folder, kPartialPrefix, kPartialSuffix);
  if (!made) return std::unexpected(made.error());
  PartialBackup partial(std::move(made->first), std::move(made->second));
  if (auto held = files::hold_as_in_use(partial.file_); !held) return std::unexpected(held.error());
  return partial;
}

Status PartialBackup::name_as(const std::filesystem::path& target, Naming naming) {
  if (::fsync(file_.get()) != 0) return std::unexpected(AppError::io(os_error_text(errno)));
  if (naming == Naming::replacing) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return std::unexpected(AppError::io(os_error_text(errno)));
  } else if (auto refused = files::rename_without_replacing(path_, target)) {
    return std::unexpected(AppError::io(os_error_text(refused)));
  }
  removal_.keep();
  return {};
}

void remove_partial_backups(const std::filesystem::path& folder) {
  files::remove_leftover_database_files(folder, kPartialPrefix, kPartialSuffix);
}

}  // namespace lumevrin::data
