/*
 * Drives the opener facility end to end on an app opened in a test folder and compares both the
 * reply and what reached a recording opener. Setup stores one attachment through the app's own
 * command, and the path it returns is the one file the tests expect to open. Refusals come back as
 * JSON strings, hence the quotes inside the expected errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_app.hpp"
#include "window/app_config.hpp"
#include "window/facilities.hpp"

namespace lumevrin::window {
namespace {

namespace fs = std::filesystem;

// The opener as the page reaches it: the facility command, its argument and its answer.
class OpenerFacility : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.open();
    std::ofstream(app_.root() / "notes.txt") << "notes";
    stored_ = app_.ok("add_attachment", {{"entityType", "person"},
                                         {"entityId", "p"},
                                         {"sourcePath", (app_.root() / "notes.txt").string()}})["storedPath"]
                  .get<std::string>();
  }

  Reply call(std::string_view command, const nlohmann::json& arguments) {
    FacilityTable table = facility_commands({.app = app_, .config = config_, .window = [] { return nullptr; }});
    // This value stays if the handler has not answered by the time it returns, so the comparison
    // then fails. The callback writes to this local by reference, so the answer must come during
    // the call.
    Reply answer = std::unexpected(std::string("no answer"));
    table.at(command)(arguments, [&answer](Reply reply) { answer = std::move(reply); });
    return answer;
  }

  testing::TestApp app_;
  AppConfig config_{};
  std::string stored_;
};

TEST_F(OpenerFacility, OpensOnlyFilesOfTheAttachmentStore) {
  EXPECT_EQ(call("plugin:opener|open_path", {{"path", stored_}}), Reply("null"));
  const fs::path store = fs::path(stored_).parent_path();
  fs::create_directory(store / "folder");
  fs::create_symlink("/etc/passwd", store / "escape");
  // In order: the attachment's source outside the store, a program, a path that leaves the store
  // through "..", a directory, a link whose target lies outside, the store itself and a relative
  // path.
  for (const std::string& path : {(app_.root() / "notes.txt").string(), std::string("/usr/bin/xterm"),
                                 (store / ".." / "lumevrin.db").string(), (store / "folder").string(),
                                 (store / "escape").string(), store.string(), std::string("attachments/x")}) {
    EXPECT_EQ(call("plugin:opener|open_path", {{"path", path}}),
              Reply(std::unexpected("\"Not allowed to open path " + path + "\"")))
        << path;
  }
  // Still one entry after seven refusals: a refused path must never reach the opener.
  EXPECT_EQ(app_.recording_opener().opened, std::vector<std::string>{stored_});
}

TEST_F(OpenerFacility, OpensWebAndPlainMailAddressesOnly) {
  EXPECT_EQ(call("plugin:opener|open_url", {{"url", "mailto:a@b.c?subject=Hi"}}), Reply("null"));
  for (const std::string& url : {"mailto:a@b.c?attach=/home/u/.ssh/id_rsa", "tel:+33123", "file:///etc/passwd"}) {
    EXPECT_EQ(call("plugin:opener|open_url", {{"url", url}}),
              Reply(std::unexpected("\"Not allowed to open url " + url + "\"")))
        << url;
  }
  EXPECT_EQ(app_.recording_opener().opened.size(), 1u);
}

}  // namespace
}  // namespace lumevrin::window
