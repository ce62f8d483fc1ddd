/*
 * Checks which folders startup_update_check deletes from the updater's cache folder, and when it
 * must leave them alone. The first test sets real leftovers beside entries that resemble them only
 * in part. The second puts a genuine leftover into cache folders that are a link, are writable by
 * others or belong to someone else, and expects it to survive.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <expected>
#include <string>

#include "services/updater/update_check.hpp"
#include "support/other_user.hpp"
#include "updater_fixture.hpp"

namespace lumevrin::updater {
namespace {

using testing::UpdaterTest;
using testing::write_file_bytes;

class InstallerLeftoversTest : public UpdaterTest {
 protected:
  // A folder as an earlier version left it once its installer had run.
  std::filesystem::path leave_installer_folder(const std::filesystem::path& parent, const std::string& name) {
    write_file_bytes(parent / name / "lumevrin-installer", "#!/bin/sh\n");
    return parent / name;
  }
};

TEST_F(InstallerLeftoversTest, TheStartRemovesTheFoldersEarlierInstallsLeft) {
  const auto first = leave_installer_folder(cache_dir(), "update-Ab12Cd");
  const auto second = leave_installer_folder(cache_dir(), "update-zz99yy");
  // The name starts like an installer folder's but goes on after the six characters.
  std::filesystem::create_directories(cache_dir() / "update-abcdef-notes");
  write_file_bytes(cache_dir() / "update-qwerty", "a file of that name is not an installer folder");
  // "nested" has six letters, so the name fits; the extra folder inside is what sets this one
  // apart.
  const auto nested = leave_installer_folder(cache_dir(), "update-nested");
  std::filesystem::create_directories(nested / "inner");

  startup_update_check(app);
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_FALSE(std::filesystem::exists(second));
  EXPECT_TRUE(std::filesystem::exists(cache_dir() / "update-abcdef-notes"));
  EXPECT_TRUE(std::filesystem::exists(cache_dir() / "update-qwerty"));
  EXPECT_TRUE(std::filesystem::exists(nested / "inner")) << "only what an install leaves is removed";
}

// In a cache folder someone else may write, or that leads elsewhere, nothing is touched.
TEST_F(InstallerLeftoversTest, NothingIsTouchedInACacheFolderThatIsNotTheUsersOwn) {
  const auto elsewhere = app.root() / "elsewhere";
  // Starts out as success, so the cases that give nothing away pass the check in the loop.
  std::expected<void, std::string> given_away;
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::filesystem::path leftover;
  };
  // The case with another owner comes last: once giving the folder away fails, `given_away` stays
  // an error and would skip the cases after it.
  const Case cases[] = {
      {"a link",
       [&] {
         std::filesystem::create_directories(cache_dir().parent_path());
         std::filesystem::create_directory_symlink(elsewhere, cache_dir());
       },
       elsewhere / "update-Ab12Cd"},
      {"writable by others", [&] { std::filesystem::create_directories(cache_dir()); chmod(cache_dir().c_str(), 0777); },
       cache_dir() / "update-Ab12Cd"},
      {"writable by its group", [&] { std::filesystem::create_directories(cache_dir()); chmod(cache_dir().c_str(), 0770); },
       cache_dir() / "update-Ab12Cd"},
      {"owned by another user",
       [&] {
         std::filesystem::create_directories(cache_dir());
         // With mode 0700 the owner is the only thing wrong with the folder.
         chmod(cache_dir().c_str(), 0700);
         given_away = lumevrin::testing::give_to_another_user(cache_dir());
       },
       cache_dir() / "update-Ab12Cd"},
  };
  for (const auto& c : cases) {
    // remove_all deletes a link itself, not what it points to, so `elsewhere` needs its own
    // removal. Both go before each case so that none inherits the last one's folder or rights.
    std::filesystem::remove_all(cache_dir());
    std::filesystem::remove_all(elsewhere);
    std::filesystem::create_directories(elsewhere);
    c.plant();
    if (!given_away) continue;
    leave_installer_folder(c.leftover.parent_path(), c.leftover.filename());
    startup_update_check(app);
    EXPECT_TRUE(std::filesystem::exists(c.leftover / "lumevrin-installer")) << c.name;
  }
  // Reached after the loop, so the other cases have been checked, and a failure among them still
  // fails the test.
  if (!given_away) GTEST_SKIP() << "the folder of another user left out: " << given_away.error();
}

}  // namespace
}  // namespace lumevrin::updater
