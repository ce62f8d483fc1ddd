/*
 * Exercises a rename that must not replace, inside temporary folders, and reads the files back
 * afterwards, because the returned error code alone would not reveal lost or overwritten bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/files/regular_file.hpp"
#include "support/file_bytes.hpp"
#include "support/other_file_system.hpp"
#include "support/temp_dir.hpp"

namespace lumevrin {
namespace {

using testing::write_file_bytes;

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RenameWithoutReplacing, NamesAFreeNameAndLeavesATakenOneAlone) {
  testing::TempDir folder;
  write_file_bytes(folder / "copy", "whole copy");

  // The refused rename runs first: it has to leave "copy" in place, and the successful rename
  // below then uses that same file.
  write_file_bytes(folder / "taken", "someone's file");
  EXPECT_EQ(files::rename_without_replacing(folder / "copy", folder / "taken"), std::errc::file_exists);
  EXPECT_EQ(read_text(folder / "taken"), "someone's file");
  EXPECT_EQ(read_text(folder / "copy"), "whole copy");

  // The result converts to false when there is no error, so EXPECT_FALSE here means the rename
  // succeeded.
  EXPECT_FALSE(files::rename_without_replacing(folder / "copy", folder / "free"));
  EXPECT_EQ(read_text(folder / "free"), "whole copy");
  EXPECT_FALSE(std::filesystem::exists(folder / "copy"));
}

TEST(RenameWithoutReplacing, AnswersAnotherFileSystemAsSuch) {
  testing::TempDir here;
  auto there = testing::folder_on_another_file_system();
  // Without a second file system on this machine the case cannot arise, so the test is skipped
  // with the reason instead of failing.
  if (!there) GTEST_SKIP() << there.error();
  write_file_bytes(here / "backup.db", "stays");
  EXPECT_EQ(files::rename_without_replacing(here / "backup.db", **there / "backup.db"),
            std::errc::cross_device_link);
  EXPECT_EQ(read_text(here / "backup.db"), "stays");
}

}  // namespace
}  // namespace lumevrin
