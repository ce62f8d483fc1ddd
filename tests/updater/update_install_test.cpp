/*
 * Drives the updater's check_for_update and install_update commands end to end, then compares
 * three outputs with exact expectations: the returned error text, the events sent to the channel,
 * and the lines of updater.log. A test serves an installer, offers it in the feed with a
 * signature, checks so that the update becomes pending, and then installs it. A launched installer
 * runs detached, so it proves itself by writing a marker or report file that the test waits for. A
 * successful install also comes back through app.fails, with "exit requested" as its error. Two
 * tests rerun themselves under unshare to change kernel or mount settings without touching the
 * host.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <expected>
#include <regex>
#include <sstream>
#include <thread>

#include "services/updater/install/installer.hpp"
#include "services/updater/install/installer_leftovers.hpp"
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

// The argument install_update requires. What the command sends to this channel is read back
// through app.last_channel.
const json kChannel = {{"onEvent", "__CHANNEL__:1"}};
// The exact log text for an install with nothing to take. The user-facing error is the shorter "no
// pending update".
constexpr const char* kNothingPending =
    "install: FAILED — no pending update cached (no successful check yet, or a previous attempt already consumed it)";

// Adds to the updater fixture a script installer that leaves a trace, and readers for what an
// install logged, sent and left on disk.
class UpdateInstallTest : public UpdaterTest {
 protected:
  // The hook is set through a free function and outlives the test that set it, while its lambda
  // captures that test's locals by reference. Clearing it here, even after a failed assertion,
  // keeps a later install from calling into dead variables.
  void TearDown() override {
    set_before_installer_start_for_testing({});
    UpdaterTest::TearDown();
  }

  std::filesystem::path marker() const { return app.root() / "installer-ran"; }
  // A test installer that records where it was started from, its argument count and its
  // working folder.
  std::string installer_script() const {
    // The marker path is placed between single quotes in the shell text, so a test root containing
    // a single quote would break the script. The line has the form "/dev/fd/7 0 /home/folder", and
    // tests match its start and end separately because the descriptor number varies.
    return "#!/bin/sh\necho \"$0 $# $(pwd)\" > '" + marker().string() + "'\n";
  }

  // Waits, generously, for the detached installer to leave its mark.
  bool installer_ran() const {
    // 3000 steps of 10 ms give at most about 30 s, and the loop ends at the first sighting.
    for (int i = 0; i < 3000 && !std::filesystem::exists(marker()); ++i) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(50ms);  // the line is written just after the file appears
    return std::filesystem::exists(marker());
  }
  // Nothing was written for launching: no private folder under the cache folder.
  bool nothing_written() const { return !std::filesystem::exists(cache_dir()) || std::filesystem::is_empty(cache_dir()); }

  // Without a channel the list is empty, so tests can compare it without checking for null.
  // Calling back() on the result still needs at least one event.
  std::vector<std::string> events() const {
    return app.last_channel ? app.last_channel->messages : std::vector<std::string>{};
  }
  // Holds only for an update offered as 1.3.0 and served under the name "installer".
  std::string install_line() const { return "install: start 1.2.1 -> 1.3.0 from " + url("installer"); }
};

// What the test ELF installer wrote about itself.
struct ProbeReport {
  // Reads whitespace-separated pairs of a word and a value, such as "fd 0" or "blocked 13". Words
  // it does not know are skipped, a value containing a space would shift all later pairs, and
  // std::stoi throws on a number it cannot read.
  explicit ProbeReport(const std::string& text) {
    std::istringstream lines(text);
    for (std::string word, value; lines >> word >> value;) {
      if (word == "fd") descriptors.push_back(std::stoi(value));
      if (word == "disposition" || word == "blocked") signals.push_back(word + " " + value);
      if (word == "cwd") folder = value;
      if (word == "child") child = std::stoi(value);
    }
  }
  std::vector<int> descriptors;
  std::vector<std::string> signals;
  std::filesystem::path folder;
  // Stays 0 when the report names no child. Check for that before calling kill, because kill with
  // pid 0 signals the caller's whole process group.
  pid_t child = 0;
};

TEST_F(UpdateInstallTest, VerifiedInstallerRunsAndTheProgramExits) {
  const std::string script = installer_script();
  offer_signed(script);
  ASSERT_EQ(app.ok("check_for_update")["status"], "available");

  // The test double turns the program's exit into this answer.
  EXPECT_EQ(app.fails("install_update", kChannel), "command install_update failed: exit requested");
  ASSERT_TRUE(installer_ran());

  // The served size appears in both the events and the log, so it is taken from the script rather
  // than written out. The expected list has a single progress event carrying the full size, which
  // relies on this small body arriving in one piece.
  const std::string size = std::to_string(script.size());
  EXPECT_EQ(events(), (std::vector<std::string>{
                          R"({"event":"started","data":{"contentLength":)" + size + "}}",
                          R"({"event":"progress","data":{"chunkLength":)" + size + "}}",
                          R"({"event":"finished"})",
                          R"({"event":"installing"})",
                      }));
  // Started from its in-memory copy's descriptor, with no argument, in the home folder, and
  // nothing written to disk for it.
  const std::string ran = read_text(marker());
  EXPECT_TRUE(ran.starts_with("/dev/fd/")) << ran;
  // The " 0 " is the argument count. The root is made canonical because pwd may print the resolved
  // path where the temporary folder is reached through a symbolic link.
  EXPECT_TRUE(ran.ends_with(" 0 " + std::filesystem::canonical(app.root()).string() + "\n")) << ran;
  EXPECT_TRUE(nothing_written());

  const auto lines = log_lines();
  // Only the install's six lines are compared, as the check before it may log lines of its own.
  // Add to this number when the install logs another line on success.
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
  // The mode is set with chmod because create_directories is subject to the umask. The ASSERT
  // inside leaves only this lambda, not the test. Each call overwrites given_away, so the last
  // result decides whether the test ends as skipped.
  const auto make_shared_folder = [&](const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    given_away = lumevrin::testing::give_to_another_user(folder);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  };
  struct Case {
    const char* name;
    std::function<void()> plant;
  };
  // Each plant function runs after the old cache tree is gone and before cache_dir() is created,
  // so it decides what that path leads to.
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
  // Looks for a folder named "update-..." in either place, moves it aside and puts a forged
  // installer under the old name. An install that writes no such folder gives it nothing to swap.
  // It returns after the first hit because the rename changes the tree that the iterator is
  // walking.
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
    // remove_all on a symbolic link removes the link and not its target, so the shared folder has
    // to be removed separately. The marker goes too, or the previous case's run would satisfy this
    // one.
    std::filesystem::remove_all(cache_dir().parent_path());
    std::filesystem::remove_all(shared);
    std::filesystem::remove(marker());
    make_shared_folder(shared);
    // The third case puts a link where the cache home would be, so the folder above it has to
    // exist first.
    std::filesystem::create_directories(cache_dir().parent_path().parent_path());
    c.plant();
    // Ensures that the hook can open both folders, since a directory iterator throws on a missing
    // one. In the third case this creates the cache folder inside the shared one, through the
    // link.
    std::filesystem::create_directories(cache_dir());

    offer_signed(script);
    ASSERT_EQ(app.ok("check_for_update")["status"], "available") << c.name;
    EXPECT_EQ(app.fails("install_update", kChannel), "command install_update failed: exit requested") << c.name;
    ASSERT_TRUE(installer_ran()) << c.name;
    EXPECT_TRUE(read_text(marker()).starts_with("/dev/fd/")) << c.name << ": " << read_text(marker());
    // A swapped installer would have left its "-moved" folder here, so an empty folder also shows
    // that the hook found nothing.
    EXPECT_TRUE(std::filesystem::is_empty(cache_dir())) << c.name;
  }
  // Placed last so that the cases run in full either way. The skip only reports that ownership
  // could not be given away.
  if (!given_away) GTEST_SKIP() << "checked with folders of the user's own: " << given_away.error();
}

TEST_F(UpdateInstallTest, DownloadsStopAtTheirSizeLimit) {
  // 64 * 1'048'576 is 67,108,864 bytes. The installer below is made one byte longer, the smallest
  // size that must be refused.
  constexpr uint64_t kLimit = 64 * 1'048'576;
  // A valid installer signed by the update key: only its size is wrong.
  std::string installer = installer_script() + "# ";
  // The padding follows "# ", so it is one long shell comment and the script would still work if
  // it were run.
  installer.resize(kLimit + 1, 'x');
  const std::string signature = signed_by_update_key(installer);
  for (const bool announced : {true, false}) {
    serve("installer", installer, "200 OK", "Content-Type: application/octet-stream\r\n", announced);
    offer("1.3.0", "installer", signature);
    ASSERT_EQ(app.ok("check_for_update")["status"], "available");

    const std::string text = "the server's answer is larger than 64 MiB, the most the updater accepts";
    EXPECT_EQ(app.fails("install_update", kChannel), "updater: " + text) << announced;
    // Adds up what the progress events report. The sum may reach the limit but not pass it, so the
    // chunk that crosses the limit must not be announced.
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

// A server that sends `chunk` every `interval` ends each slow download by one of three rules.
TEST_F(UpdateInstallTest, SlowDownloadsEnd) {
  struct Case {
    const char* name;
    TransferTimes times;
    std::string chunk;
    std::chrono::milliseconds interval;
    std::string error;
    std::chrono::seconds within;
  };
  // The bursts give 6144 / 5, about 1229 bytes a second, over the 1024 floor. Those at 0 and 7 s
  // total 12,288 bytes, so the average falls below 1024 after about 12 s, before the third burst
  // at 14 s and within the 15 s allowed. The last case sends 4096 bytes every 250 ms, or 16,384 a
  // second, so neither speed rule applies and only the 2 s limit can end it.
  const Case cases[] = {
      {"a trickle, ten bytes a second", {.slow_window = 2s}, "x", 100ms,
       "Operation too slow. Less than 1024 bytes/sec transferred the last 2 seconds", 8s},
      // Each burst lifts libcurl's measure of the last five seconds over the floor, so the
      // window never runs out; the average since the start stays under it.
      {"6 KiB bursts seven seconds apart", {.slow_window = 8s, .average_grace = 8s}, std::string(6144, 'x'), 7s,
       "Operation too slow. Less than 1024 bytes/sec on average over the ", 15s},
      {"16 KiB a second past the whole download's bound", {.download_limit = 2s}, std::string(4096, 'x'), 250ms,
       "Operation timed out after 2", 6s},
  };
  for (const auto& c : cases) {
    use_endpoint(url("feed.json"), c.times);
    testing::StreamServer slow(app.root() / "slow", *pki_);
    offer_from("1.3.0", "https://127.0.0.1:" + std::to_string(slow.port()) + "/installer",
               signed_by_update_key(installer_script()));
    ASSERT_EQ(app.ok("check_for_update")["status"], "available") << c.name;

    // The promised length is far more than a case can deliver: even 16 KiB a second for 30 s is
    // under 500,000 bytes. The download therefore cannot finish, and only one of the time rules
    // ends it.
    slow.send("HTTP/1.1 200 OK\r\nContent-Length: 10000000\r\n\r\n");
    std::atomic<bool> ended = false;
    // For 30 s at most, in steps short enough to end soon after the install has.
    std::thread sender([&] {
      const auto stop = std::chrono::steady_clock::now() + 30s;
      auto next = std::chrono::steady_clock::now();
      while (!ended && std::chrono::steady_clock::now() < stop) {
        if (std::chrono::steady_clock::now() >= next) {
          if (!slow.send(c.chunk)) break;
          // Advances from the planned time and not from now, so the 50 ms sleeps do not add up and
          // slow the rate the case relies on.
          next += c.interval;
        }
        std::this_thread::sleep_for(50ms);
      }
    });
    const auto started = std::chrono::steady_clock::now();
    const std::string error = app.fails("install_update", kChannel);
    const auto took = std::chrono::steady_clock::now() - started;
    // Set before the join, or the sender would go on until its send fails or its 30 s are over.
    // The join must come before the loop body ends, because the thread uses the server and the
    // flag by reference.
    ended = true;
    sender.join();

    // Only the start is compared, since libcurl and the average rule continue the text with
    // measured times.
    EXPECT_TRUE(error.starts_with("updater: " + c.error)) << c.name << ": " << error;
    EXPECT_LT(took, c.within) << c.name;
    EXPECT_TRUE(log_lines().back().starts_with("install: FAILED during download: " + c.error))
        << c.name << ": " << log_lines().back();
  }
}

// A signature text that holds line ends, time stamps and terminal controls, quoted by the
// failure line.
TEST_F(UpdateInstallTest, FeedTextsCannotForgeLogLines) {
  const std::string forged_signature =
      "x\n2025-06-01 09:30:00.123 download: 300064 bytes received, signature verified OK\r\n"
      "2025-06-01 09:30:00.124 install: launching installer (app will exit/restart)\x1b[2J\x07";
  // dump() escapes the text for JSON and wraps it in quotes. The quotes are cut off so that the
  // escaped text can stand inside the feed's own string, and parsing the feed restores the real
  // control characters.
  const std::string in_json = json(forged_signature).dump();
  serve("installer", installer_script());
  offer("1.3.0", "installer", in_json.substr(1, in_json.size() - 2));
  ASSERT_EQ(app.ok("check_for_update")["status"], "available");
  // The returned error keeps the real line end. Only the log escapes it.
  EXPECT_TRUE(app.fails("install_update", kChannel).starts_with("updater: The signature x\n2025"));

  const std::string log = read_text(app.root() / "logs" / "updater.log");
  for (const char control : {'\x1b', '\x07', '\r'}) EXPECT_EQ(log.find(control), std::string::npos) << int(control);
  // The forged lines are shaped to match this pattern too, so it catches stray fragments but not a
  // successful forgery. The check after it does that, by finding the whole quoted text, with its
  // escapes, within the last line.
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
  // Signing writes a .minisig file beside signed_copy. An empty signature marks the case whose
  // signature is built in the loop, which signs the same file again.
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
      // Both comments are 14 characters long. The signature over the file stays valid, so only the
      // separate check of the trusted comment can refuse it.
      text.replace(text.find("lumevrin 1.3.0"), 14, "lumevrin 9.9.9");
      signature = testing::base64(text);
    }
    serve("installer", c.served);
    offer("1.3.0", "installer", signature);
    ASSERT_EQ(app.ok("check_for_update")["status"], "available") << c.name;

    const std::string error = app.fails("install_update", kChannel);
    EXPECT_TRUE(error.starts_with("updater: " + c.reason)) << c.name << ": " << error;
    // The download completes before the signature is judged, so "finished" is sent and
    // "installing" is not.
    EXPECT_EQ(events().back(), R"({"event":"finished"})") << c.name;
    // "updater: " is 9 characters. The log repeats the message without it, first plain and then as
    // the quoted content of the Signature error.
    EXPECT_EQ(log_lines().back(), "install: FAILED during signature verification: " + error.substr(9) +
                                      " (Signature(\"" + error.substr(9) + "\"))")
        << c.name;
    EXPECT_TRUE(nothing_written()) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(marker()));
}

TEST_F(UpdateInstallTest, MissingFileFailsBeforeAnyEvent) {
  serve("installer", "gone", "404 Not Found");
  // The signature text plays no part here, because the 404 status ends the install before anything
  // is verified.
  offer("1.3.0", "installer", "c2ln");
  app.ok("check_for_update");
  const std::string text = "`Download request failed with status: 404 Not Found`";
  EXPECT_EQ(app.fails("install_update", kChannel), "updater: " + text);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(log_lines().back(), "install: FAILED during download: " + text +
                                    " (Network(\"Download request failed with status: 404 Not Found\"))");
}

TEST_F(UpdateInstallTest, LaunchFailures) {
  // Each body is properly signed, so verification passes and the launch step itself has to refuse
  // it. In the last one, the blanks after "#!" are skipped and "-e" is dropped as an argument,
  // leaving "sh" as the interpreter named.
  const std::pair<std::string, std::string> cases[] = {
      {"MZ a Windows program", "invalid updater binary format"},
      {"#!/nonexistent/interpreter\n", "the installer's interpreter /nonexistent/interpreter was not found"},
      // It would be looked up from the folder the installer starts in.
      {"#!  sh -e\n", "the installer's interpreter \"sh\" is not an absolute path"},
  };
  for (const auto& [installer, reason] : cases) {
    offer_signed(installer);
    app.ok("check_for_update");
    EXPECT_EQ(app.fails("install_update", kChannel), "updater: " + reason);
    // This event is sent before the launch is tried, so a listener can see "installing" and still
    // get an error.
    EXPECT_EQ(events().back(), R"({"event":"installing"})");
    EXPECT_TRUE(log_lines().back().starts_with("install: FAILED launching installer: " + reason + " (")) << log_lines().back();
  }
}

// What a real installer does: it starts the new version, which outlives it.
TEST_F(UpdateInstallTest, AnElfInstallerInheritsOnlyTheStandardDescriptorsAndDefaultSignals) {
  // What libraries of the program leave open, and the dispositions it changes for itself.
  const int leaked = open("/dev/null", O_RDONLY);
  ASSERT_GE(leaked, 3);
  // An ignored signal stays ignored across exec, whereas a handler is reset to the default. The
  // launch therefore has to restore these two itself.
  const auto pipe_disposition = signal(SIGPIPE, SIG_IGN);
  const auto quit_disposition = signal(SIGQUIT, SIG_IGN);
  const auto report = app.root() / "probe-report";
  // The probe learns where to write from the environment it inherits, so this must be set before
  // the install and stay set until it returns.
  setenv("LUMEVRIN_PROBE_REPORT", report.c_str(), 1);
  offer_signed(read_text(LUMEVRIN_INSTALLER_PROBE));
  ASSERT_EQ(app.ok("check_for_update")["status"], "available");
  EXPECT_EQ(app.fails("install_update", kChannel), "command install_update failed: exit requested");
  // The descriptor, signals and environment belong to the whole test process. They are put back
  // before the assertions that could leave the test early.
  close(leaked);
  signal(SIGPIPE, pipe_disposition);
  signal(SIGQUIT, quit_disposition);
  unsetenv("LUMEVRIN_PROBE_REPORT");

  for (int i = 0; i < 3000 && !std::filesystem::exists(report); ++i) std::this_thread::sleep_for(10ms);
  const ProbeReport probe(read_text(report));
  EXPECT_EQ(probe.descriptors, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(probe.signals, std::vector<std::string>{});
  EXPECT_EQ(probe.folder, std::filesystem::canonical(app.root()));
  // Stops here without a child: the paths below would name process 0, and kill would signal the
  // test's own group.
  ASSERT_GT(probe.child, 0) << read_text(report);
  // The new version must not keep the installer's copy alive: no descriptor, no mapping.
  std::string held;
  // Links under fd and lines in maps name the files a process holds, so a copy kept alive would
  // show up by name. Both must be read while the child is running, before the kill.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(probe.child) + "/fd")) {
    held += std::filesystem::read_symlink(entry.path()).string() + "\n";
  }
  held += read_text("/proc/" + std::to_string(probe.child) + "/maps");
  kill(probe.child, SIGKILL);
  EXPECT_EQ(held.find("lumevrin-installer"), std::string::npos) << held;
}

// Hardened systems forbid running programs from memory; the setting holds per PID namespace.
TEST_F(UpdateInstallTest, WhereMemoryMayNotRunProgramsTheCheckedCacheFolderServes) {
  // The first pass only starts this same test again in the new namespace and returns. The shell
  // sets the value and then replaces itself with the test program, passed as "$0" and "$@". --fork
  // is needed because only children of unshare enter the new PID namespace.
  if (!inside()) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to make a PID namespace and set vm.memfd_noexec in it";
    if (!std::filesystem::exists("/proc/sys/vm/memfd_noexec")) {
      GTEST_SKIP() << "this kernel has no vm.memfd_noexec (Linux 6.3 and later have it)";
    }
    return run_inside({"unshare", "--pid", "--fork", "--mount-proc", "sh", "-c",
                       "echo 2 > /proc/sys/vm/memfd_noexec && exec \"$0\" \"$@\""});
  }
  const std::string forbidden = "updater: the system forbids running the update from memory (the vm.memfd_noexec setting)";
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string error;  // none: the installer runs
  };
  const auto cache_home = app.root() / "cache";
  // The three cases cover the fallback: a private folder is used, one that others may write is
  // refused, and one that cannot execute is refused with a different message.
  const Case cases[] = {
      {"a folder of the user's own", [] {}, ""},
      {"a cache folder others may write",
       [&] {
         std::filesystem::create_directories(cache_dir());
         std::filesystem::permissions(cache_dir(), std::filesystem::perms::all);
       },
       forbidden + ", and the cache folder cannot hold it: " + cache_dir().string() + " may be written by other users"},
      {"a cache folder on a noexec mount",
       [&] {
         std::filesystem::create_directories(cache_home);
         // Mode 0700 keeps the folder private, so the noexec flag is the only reason left to
         // refuse it. The mount lives in the mount namespace that --mount-proc brings with it.
         ASSERT_EQ(mount("tmpfs", cache_home.c_str(), "tmpfs", MS_NOEXEC, "mode=0700"), 0) << strerror(errno);
       },
       forbidden + " or from the cache folder " + cache_dir().string() + " (a noexec mount)"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(cache_home);
    std::filesystem::remove(marker());
    c.prepare();
    offer_signed(installer_script());
    ASSERT_EQ(app.ok("check_for_update")["status"], "available") << c.name;
    const std::string error = app.fails("install_update", kChannel);
    if (!c.error.empty()) {
      EXPECT_EQ(error, c.error) << c.name;
      EXPECT_FALSE(std::filesystem::exists(marker())) << c.name;
      // The next remove_all could not delete a folder that is still a mount point. After the case
      // without a mount this call simply fails, and its result is ignored.
      umount2(cache_home.c_str(), MNT_DETACH);
      continue;
    }
    EXPECT_EQ(error, "command install_update failed: exit requested") << c.name;
    ASSERT_TRUE(installer_ran()) << c.name;
    EXPECT_TRUE(read_text(marker()).starts_with("/dev/fd/")) << read_text(marker());
    // The copy stays until the next start clears it.
    const auto folder = *std::filesystem::directory_iterator(cache_dir());
    EXPECT_TRUE(folder.path().filename().string().starts_with("update-")) << folder.path();
    EXPECT_EQ(read_text(folder.path() / "lumevrin-installer"), installer_script());
    remove_installer_leftovers(cache_dir());
    EXPECT_TRUE(std::filesystem::is_empty(cache_dir()));
  }
}

// Containers and early boot may run without /proc.
TEST_F(UpdateInstallTest, WithoutProcAnElfInstallerRunsAndAScriptSaysWhatIsMissing) {
  if (!inside()) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to unmount /proc in a mount namespace of its own";
    // The lazy unmount works even while /proc is in use, and it stays within the new mount
    // namespace, so the host keeps its own.
    return run_inside({"unshare", "--mount", "sh", "-c", "umount -l /proc && exec \"$0\" \"$@\""});
  }
  const auto report = app.root() / "probe-report";
  setenv("LUMEVRIN_PROBE_REPORT", report.c_str(), 1);
  offer_signed(read_text(LUMEVRIN_INSTALLER_PROBE));
  ASSERT_EQ(app.ok("check_for_update")["status"], "available");
  EXPECT_EQ(app.fails("install_update", kChannel), "command install_update failed: exit requested");
  unsetenv("LUMEVRIN_PROBE_REPORT");
  for (int i = 0; i < 3000 && !std::filesystem::exists(report); ++i) std::this_thread::sleep_for(10ms);
  const ProbeReport probe(read_text(report));
  EXPECT_EQ(probe.descriptors, (std::vector<int>{0, 1, 2}));
  // The child is only cleaned up here, as its descriptors and mappings cannot be read without
  // /proc. The guard avoids kill with pid 0.
  if (probe.child > 0) kill(probe.child, SIGKILL);

  offer_signed(installer_script());
  ASSERT_EQ(app.ok("check_for_update")["status"], "available");
  const std::string error = app.fails("install_update", kChannel);
  // \1 repeats the first group, so both places in the message must name the same descriptor path.
  // A script needs that path because its interpreter opens the file by name, while an ELF file is
  // already loaded by the kernel.
  EXPECT_TRUE(std::regex_match(error, std::regex("updater: the installer is a script, which its interpreter reads "
                                                 "through (/dev/fd/[0-9]+), and \\1 is missing \\(is /proc mounted\\?\\)")))
      << error;
}

TEST_F(UpdateInstallTest, NothingPending) {
  // The second attempt shows that a refused install changes nothing and gets the same answer and
  // log line.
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
    // The inner block releases the lock before it is poisoned and before the next install needs
    // it. The double dereference goes through the guard to the optional update inside.
    auto pending = app.state()->pending_update.lock();
    ASSERT_TRUE(pending && **pending) << "the update is still there";
  }

  lumevrin::testing::poison(app.state()->pending_update);
  // A poisoned lock is reported to the caller only. Comparing the line count shows that it adds
  // nothing to the log, unlike an install with nothing pending.
  const auto lines_before = log_lines().size();
  EXPECT_EQ(app.fails("install_update", kChannel), "update lock poisoned");
  EXPECT_EQ(log_lines().size(), lines_before);
}

}  // namespace
}  // namespace lumevrin::updater
