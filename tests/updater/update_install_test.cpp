#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <expected>
#include <regex>
#include <sstream>
#include <thread>

#include "services/updater/installer.hpp"
#include "support/other_user.hpp"
#include "updater_fixture.hpp"
#include "support/poison.hpp"

namespace lumevrin::updater {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::read_text;
using testing::UpdaterTest;
using testing::write_file_bytes;

const json kChannel = {{"onEvent", "__CHANNEL__:1"}};
constexpr const char* kNothingPending =
    "install: FAILED — no pending update cached (no successful check yet, or a previous attempt already consumed it)";

class UpdateInstallTest : public UpdaterTest {
 protected:
  void TearDown() override {
    set_before_installer_start_for_testing({});
    UpdaterTest::TearDown();
  }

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
  // Started from its in-memory copy, with no argument, and nothing written to disk for it.
  const std::string ran = read_text(marker());
  EXPECT_TRUE(ran.starts_with("/proc/self/fd/")) << ran;
  EXPECT_TRUE(ran.ends_with(" 0\n")) << ran;
  EXPECT_TRUE(nothing_written());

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

// Another local user who may write where the cache folder leads swaps whatever installer they
// find there for their own, just before it starts.
TEST_F(UpdateInstallTest, OnlyTheVerifiedBytesRunWhateverTheCacheFolderIs) {
  const auto shared = app.root() / "shared";
  // Root's run gives the folders to another user; a normal user's keeps them, writable by all,
  // which is what the swap needs.
  std::expected<void, std::string> given_away;
  const auto make_shared_folder = [&](const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    given_away = lumevrin::testing::give_to_another_user(folder);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  };
  struct Case {
    const char* name;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"cache folder linked to a shared folder",
       [&] {
         std::filesystem::create_directories(cache_dir().parent_path());
         std::filesystem::create_directory_symlink(shared, cache_dir());
       }},
      {"cache folder owned by another user", [&] { make_shared_folder(cache_dir()); }},
      {"cache home linked to a shared folder",
       [&] { std::filesystem::create_directory_symlink(shared, cache_dir().parent_path()); }},
  };
  const std::string forged = "#!/bin/sh\necho forged > '" + marker().string() + "'\n";
  set_before_installer_start_for_testing([&] {
    for (const auto& writable : {shared, cache_dir()}) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(writable)) {
        if (!entry.is_directory() || !entry.path().filename().string().starts_with("update-")) continue;
        std::filesystem::rename(entry.path(), entry.path().string() + "-moved");
        write_file_bytes(entry.path() / "lumevrin-installer", forged);
        std::filesystem::permissions(entry.path() / "lumevrin-installer", std::filesystem::perms::all);
        return;
      }
    }
  });
  const std::string script = installer_script();
  for (const auto& c : cases) {
    std::filesystem::remove_all(cache_dir().parent_path());
    std::filesystem::remove_all(shared);
    std::filesystem::remove(marker());
    make_shared_folder(shared);
    std::filesystem::create_directories(cache_dir().parent_path().parent_path());
    c.plant();
    std::filesystem::create_directories(cache_dir());

    offer_signed(script);
    ASSERT_EQ(app.ok("check_for_update")["status"], "available") << c.name;
    EXPECT_EQ(app.fails("install_update", kChannel), "command install_update failed: exit requested") << c.name;
    ASSERT_TRUE(installer_ran()) << c.name;
    EXPECT_TRUE(read_text(marker()).starts_with("/proc/self/fd/")) << c.name << ": " << read_text(marker());
    EXPECT_TRUE(std::filesystem::is_empty(cache_dir())) << c.name;
  }
  if (!given_away) GTEST_SKIP() << "checked with folders of the user's own: " << given_away.error();
}

TEST_F(UpdateInstallTest, DownloadsStopAtTheirSizeLimit) {
  constexpr uint64_t kLimit = 64 * 1'048'576;
  // A valid installer signed by the update key: only its size is wrong.
  std::string installer = installer_script() + "# ";
  installer.resize(kLimit + 1, 'x');
  const std::string signature = signed_by_update_key(installer);
  for (const bool announced : {true, false}) {
    serve("installer", installer, "200 OK", "Content-Type: application/octet-stream\r\n", announced);
    offer("1.3.0", "installer", signature);
    ASSERT_EQ(app.ok("check_for_update")["status"], "available");

    const std::string text = "the server's answer is larger than 64 MiB, the most the updater accepts";
    EXPECT_EQ(app.fails("install_update", kChannel), "updater: " + text) << announced;
    uint64_t received = 0;
    for (const auto& event : events()) {
      const auto parsed = json::parse(event);
      if (parsed["event"] == "progress") received += parsed["data"]["chunkLength"].get<uint64_t>();
    }
    // An announced size over the limit is refused before any of the body is taken; an
    // unannounced one is stopped as it passes the limit.
    if (announced) {
      EXPECT_TRUE(events().empty());
    }
    EXPECT_LE(received, kLimit) << announced;
    EXPECT_TRUE(log_lines().back().starts_with("install: FAILED during download: " + text)) << log_lines().back();
  }
  EXPECT_FALSE(std::filesystem::exists(marker()));
}

TEST_F(UpdateInstallTest, ADownloadBelowTheSpeedFloorForTheWholeWindowFails) {
  use_endpoint(url("feed.json"), 2s);
  testing::StreamServer slow(app.root() / "slow", *pki_);
  offer_from("1.3.0", "https://127.0.0.1:" + std::to_string(slow.port()) + "/installer",
             signed_by_update_key(installer_script()));
  ASSERT_EQ(app.ok("check_for_update")["status"], "available");

  slow.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
  std::atomic<bool> ended = false;
  // Ten bytes a second, for 15 s at most.
  std::thread trickle([&] {
    for (int sent = 0; sent < 150 && !ended && slow.send("x"); ++sent) std::this_thread::sleep_for(100ms);
  });
  const auto started = std::chrono::steady_clock::now();
  const std::string error = app.fails("install_update", kChannel);
  const auto took = std::chrono::steady_clock::now() - started;
  ended = true;
  trickle.join();

  EXPECT_TRUE(error.starts_with("updater: Operation too slow. Less than 1024 bytes/sec transferred the last 2 seconds"))
      << error;
  EXPECT_LT(took, 8s);
  EXPECT_TRUE(log_lines().back().starts_with("install: FAILED during download: Operation too slow.")) << log_lines().back();
}

// A signature text that holds line ends, time stamps and terminal controls, quoted by the
// failure line.
TEST_F(UpdateInstallTest, FeedTextsCannotForgeLogLines) {
  const std::string forged_signature =
      "x\n2025-06-01 09:30:00.123 download: 300064 bytes received, signature verified OK\r\n"
      "2025-06-01 09:30:00.124 install: launching installer (app will exit/restart)\x1b[2J\x07";
  const std::string in_json = json(forged_signature).dump();
  serve("installer", installer_script());
  offer("1.3.0", "installer", in_json.substr(1, in_json.size() - 2));
  ASSERT_EQ(app.ok("check_for_update")["status"], "available");
  EXPECT_TRUE(app.fails("install_update", kChannel).starts_with("updater: The signature x\n2025"));

  const std::string log = read_text(app.root() / "logs" / "updater.log");
  for (const char control : {'\x1b', '\x07', '\r'}) EXPECT_EQ(log.find(control), std::string::npos) << int(control);
  const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (check|download|install): .*)");
  std::istringstream text(log);
  for (std::string line; std::getline(text, line);) EXPECT_TRUE(std::regex_match(line, stamped)) << line;
  EXPECT_NE(log_lines().back().find(R"(The signature x\n2025-06-01 09:30:00.123 download: 300064 bytes received, )"
                                    R"(signature verified OK\r\n2025-06-01 09:30:00.124 install: launching installer )"
                                    R"((app will exit/restart)\x1B[2J\x07 could not be decoded)"),
            std::string::npos)
      << log_lines().back();
}

TEST_F(UpdateInstallTest, RefusesWhatItsKeyDidNotSign) {
  const std::string script = installer_script();
  const auto signed_copy = app.root() / "signed" / "installer";
  write_file_bytes(signed_copy, script);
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
