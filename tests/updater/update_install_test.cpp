#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "services/updater/installer.hpp"
#include "updater_fixture.hpp"
#include "support/poison.hpp"

namespace lumevrin::updater {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::read_text;
using testing::UpdaterTest;
using testing::write_text;

const json kChannel = {{"onEvent", "__CHANNEL__:1"}};
constexpr const char* kNothingPending =
    "install: FAILED — no pending update cached (no successful check yet, or a previous attempt already consumed it)";

class UpdateInstallTest : public UpdaterTest {
 protected:
  std::filesystem::path marker() const { return app.root() / "installer-ran"; }
  // A test installer that records where it was started from.
  std::string installer_script() const { return "#!/bin/sh\necho \"$0 $#\" > '" + marker().string() + "'\n"; }

  // Waits, generously, for the detached installer to leave its mark.
  bool installer_ran() const {
    for (int i = 0; i < 3000 && !std::filesystem::exists(marker()); ++i) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(50ms);  // the line is written just after the file appears
    return std::filesystem::exists(marker());
  }
  // Nothing was written for launching: no private folder under the cache folder.
  bool nothing_written() const { return !std::filesystem::exists(cache_dir()) || std::filesystem::is_empty(cache_dir()); }

  std::vector<std::string> events() const {
    return app.last_channel ? app.last_channel->messages : std::vector<std::string>{};
  }
  std::string install_line() const { return "install: start 1.2.1 -> 1.3.0 from " + url("installer"); }
};

TEST_F(UpdateInstallTest, VerifiedInstallerRunsAndTheProgramExits) {
  const std::string script = installer_script();
  offer_signed(script);
  ASSERT_EQ(app.ok("check_for_update")["status"], "available");

  // The test double turns the program's exit into this answer.
  EXPECT_EQ(app.fails("install_update", kChannel), "command install_update failed: exit requested");
  ASSERT_TRUE(installer_ran());

  const std::string size = std::to_string(script.size());
  EXPECT_EQ(events(), (std::vector<std::string>{
                          R"({"event":"started","data":{"contentLength":)" + size + "}}",
                          R"({"event":"progress","data":{"chunkLength":)" + size + "}}",
                          R"({"event":"finished"})",
                          R"({"event":"installing"})",
                      }));
  // Started from its own file, 0700 in a 0700 folder under the cache folder, with no argument.
  const std::string ran = read_text(marker());
  const std::filesystem::path started(ran.substr(0, ran.find(' ')));
  EXPECT_EQ(ran.substr(ran.find(' ')), " 0\n");
  EXPECT_EQ(started.filename(), kInstallerFileName);
  EXPECT_EQ(started.parent_path().parent_path(), cache_dir());
  struct stat file_mode {};
  struct stat folder_mode {};
  ASSERT_EQ(stat(started.c_str(), &file_mode), 0);
  ASSERT_EQ(stat(started.parent_path().c_str(), &folder_mode), 0);
  EXPECT_EQ(file_mode.st_mode & 0777, 0700u);
  EXPECT_EQ(folder_mode.st_mode & 0777, 0700u);

  const auto lines = log_lines();
  const std::vector<std::string> tail(lines.end() - 6, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      install_line(),
                      "download: started, content_length=Some(" + size + ")",
                      "download: " + size + " bytes received (total Some(" + size + "))",
                      "download: stream finished, verifying signature",
                      "download: " + size + " bytes received, signature verified OK",
                      "install: launching installer (app will exit/restart)",
                  }));
  // The update is used up.
  EXPECT_EQ(app.fails("install_update", kChannel), "no pending update");
}

TEST_F(UpdateInstallTest, RefusesWhatItsKeyDidNotSign) {
  const std::string script = installer_script();
  const auto signed_copy = app.root() / "signed" / "installer";
  write_text(signed_copy, script);
  struct Case {
    const char* name;
    std::string served;
    std::string signature;
    std::string reason;
  };
  const Case cases[] = {
      {"tampered file", script + "rm -rf \"$HOME\"\n", signer_->sign(signed_copy),
       "the file does not match its signature"},
      {"another key", script, other_signer_->sign(signed_copy), "the signature was made with key id"},
      {"tampered trusted comment", script, "", "the trusted comment does not match its signature"},
  };
  for (const auto& c : cases) {
    std::string signature = c.signature;
    if (signature.empty()) {
      // A valid signature whose trusted comment was changed afterwards.
      signer_->sign(signed_copy, false, "lumevrin 1.3.0");
      auto text = read_text(signed_copy.string() + ".minisig");
      text.replace(text.find("lumevrin 1.3.0"), 14, "lumevrin 9.9.9");
      signature = testing::base64(text);
    }
    serve("installer", c.served);
    offer("1.3.0", "installer", signature);
    ASSERT_EQ(app.ok("check_for_update")["status"], "available") << c.name;

    const std::string error = app.fails("install_update", kChannel);
    EXPECT_TRUE(error.starts_with("updater: " + c.reason)) << c.name << ": " << error;
    EXPECT_EQ(events().back(), R"({"event":"finished"})") << c.name;
    EXPECT_EQ(log_lines().back(), "install: FAILED during signature verification: " + error.substr(9) +
                                      " (Signature(\"" + error.substr(9) + "\"))")
        << c.name;
    EXPECT_TRUE(nothing_written()) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(marker()));
}

TEST_F(UpdateInstallTest, MissingFileFailsBeforeAnyEvent) {
  serve("installer", "gone", "404 Not Found");
  offer("1.3.0", "installer", "c2ln");
  app.ok("check_for_update");
  const std::string text = "`Download request failed with status: 404 Not Found`";
  EXPECT_EQ(app.fails("install_update", kChannel), "updater: " + text);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(log_lines().back(), "install: FAILED during download: " + text +
                                    " (Network(\"Download request failed with status: 404 Not Found\"))");
}

TEST_F(UpdateInstallTest, LaunchFailures) {
  const std::pair<std::string, std::string> cases[] = {
      {"MZ a Windows program", "invalid updater binary format"},
      {"#!/nonexistent/interpreter\n", "No such file or directory (os error 2)"},
  };
  for (const auto& [installer, reason] : cases) {
    offer_signed(installer);
    app.ok("check_for_update");
    EXPECT_EQ(app.fails("install_update", kChannel), "updater: " + reason);
    EXPECT_EQ(events().back(), R"({"event":"installing"})");
    EXPECT_TRUE(log_lines().back().starts_with("install: FAILED launching installer: " + reason + " (")) << log_lines().back();
  }
}

TEST_F(UpdateInstallTest, NothingPending) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(app.fails("install_update", kChannel), "no pending update");
    EXPECT_EQ(log_lines().back(), kNothingPending);
  }
  EXPECT_TRUE(events().empty());
}

TEST_F(UpdateInstallTest, ArgumentAndLockFailuresTakeNothing) {
  offer("1.3.0", "installer", "c2ln");
  app.ok("check_for_update");
  EXPECT_EQ(app.fails("install_update"),
            "invalid args `onEvent` for command `install_update`: command install_update missing required key onEvent");
  {
    auto pending = app.state()->pending_update.lock();
    ASSERT_TRUE(pending && **pending) << "the update is still there";
  }

  lumevrin::testing::poison(app.state()->pending_update);
  const auto lines_before = log_lines().size();
  EXPECT_EQ(app.fails("install_update", kChannel), "update lock poisoned");
  EXPECT_EQ(log_lines().size(), lines_before);
}

}  // namespace
}  // namespace lumevrin::updater
