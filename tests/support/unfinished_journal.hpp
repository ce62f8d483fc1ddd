#pragma once

#include <sys/wait.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/sqlite/connection.hpp"
#include "support/child_process.hpp"

namespace lumevrin::testing {

// Leaves beside the database at `path` the journal of another program stopped in a write: a
// child process runs `sql` in a transaction in rollback-journal mode, with a cache so small that
// pages of the write are already in the file, and is killed before it commits. Answers whether
// that journal is there.
inline bool stopped_in_a_write(const std::filesystem::path& path, const std::string& sql) {
  const int status = in_child([&] {
    auto writer = sqlite::Connection::open(path.string());
    (void)writer->execute_batch("PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN; " + sql);
    ::raise(SIGKILL);
  });
  std::error_code error;
  return WIFSIGNALED(status) && std::filesystem::file_size(path.native() + "-journal", error) > 0;
}

// The end of a journal of a write to several databases at once: the name of its super-journal,
// the file SQLite deletes after rolling the journal back, its length, checksum and mark.
inline std::string super_journal_record(const std::string& name) {
  std::string record = name;
  std::uint32_t sum = 0;
  for (const char c : name) sum += static_cast<std::uint32_t>(c);
  for (const std::uint32_t value : {static_cast<std::uint32_t>(name.size()), sum}) {
    for (int shift = 24; shift >= 0; shift -= 8) record.push_back(static_cast<char>(value >> shift));
  }
  return record + "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
}

}  // namespace lumevrin::testing
