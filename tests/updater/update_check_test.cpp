/*
 * Runs update checks against a local https server and follows each result to the places it
 * reaches: the command's reply, the stored status, the pending update, the updater log and the
 * terminal. A test first sets up a feed or endpoint through the fixture, then starts the check by
 * command, by startup_update_check or by run_update_check. A found update stays pending for
 * install_update, which reads it later. The log grows through a test, so the newest lines are the
 * ones compared.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "services/updater/log_text.hpp"
#include "services/updater/pending_update.hpp"
#include "services/updater/update_check.hpp"
#include "services/updater/updater_settings.hpp"
#include "updater_fixture.hpp"
#include "support/poison.hpp"

namespace lumevrin::updater {
namespace {

using nlohmann::json;
using testing::TestApp;
using testing::UpdaterTest;

// The version is the one TestApp::version() answers.
constexpr const char* kStart = "check: start (installed version 1.2.1)";

// The JSON library turns a list of pairs that each begin with a string into an object, not an
// array.
json error_status(const std::string& message) { return {{"status", "error"}, {"message", message}}; }

using UpdateCheckTest = UpdaterTest;

TEST_F(UpdateCheckTest, NewerReleaseIsAvailableAndPending) {
  offer("1.3.0", "installer", "c2ln");
  // Before the first check the stored status is already up_to_date.
  EXPECT_EQ(app.ok("get_update_status"), json::parse(R"({"status":"up_to_date"})"));

  const auto reply = app.call("check_for_update");
  ASSERT_TRUE(reply.has_value());
  // Compared as raw text to fix the order of the fields, which a comparison of parsed JSON would
  // ignore.
  EXPECT_EQ(*reply,
            R"({"status":"available","version":"1.3.0","notes":"Faster search","pub_date":"2025-11-20 14:05:07.25 +01:00:00"})");
  EXPECT_EQ(app.ok("get_update_status")["status"], "available");
  EXPECT_EQ(log_lines(), (std::vector<std::string>{
                             kStart,
                             "check: update available 1.2.1 -> 1.3.0 (target linux-x86_64, url " + url("installer") + ")",
                         }));
  auto pending = app.state()->pending_update.lock();
  // The first half asks whether the lock was taken, the second whether an update is stored behind
  // it.
  ASSERT_TRUE(pending && **pending);
  EXPECT_EQ((**pending)->download_url, url("installer"));
  EXPECT_EQ((**pending)->signature, "c2ln");
}

TEST_F(UpdateCheckTest, FeedOutcomes) {
  struct Case {
    const char* name;
    std::function<void()> serve_feed;
    json status;
    std::string last_line;
  };
  const std::string release_fetch = "Could not fetch a valid release JSON from the remote";
  // The cases share one app, so each check has to replace the status the case before it left. A
  // failure line gives the plain message and then, in brackets, its error kind. For the bad
  // version, the bracketed form shows the inner quotes behind two backslashes, while the message
  // has them bare.
  const Case cases[] = {
      {"same version", [&] { offer("1.2.1", "installer", "c2ln"); }, {{"status", "up_to_date"}},
       "check: already up to date"},
      {"older version", [&] { offer("1.0.0", "installer", "c2ln"); }, {{"status", "up_to_date"}},
       "check: already up to date"},
      {"no content", [&] { serve("feed.json", "", "204 No Content", ""); }, {{"status", "up_to_date"}},
       "check: already up to date"},
      {"no notes nor date",
       [&] { serve_feed(R"({"version":"2.0.0","platforms":{"linux-x86_64":{"url":")" + url("i") + R"(","signature":"c2ln"}}})"); },
       {{"status", "available"}, {"version", "2.0.0"}, {"notes", nullptr}, {"pub_date", nullptr}},
       "check: update available 1.2.1 -> 2.0.0 (target linux-x86_64, url " + url("i") + ")"},
      {"server error", [&] { serve("feed.json", "oops", "500 Internal Server Error"); }, error_status(release_fetch),
       "check: FAILED: " + release_fetch + " (ReleaseFetch)"},
      {"missing feed", [&] { serve("feed.json", "", "404 Not Found"); }, error_status(release_fetch),
       "check: FAILED: " + release_fetch + " (ReleaseFetch)"},
      {"missing platform",
       [&] { serve_feed(R"({"version":"1.3.0","platforms":{"windows-x86_64":{"url":"https://x/","signature":"c2ln"}}})"); },
       error_status("the platform `linux-x86_64` was not found in the response `platforms` object"),
       "check: FAILED: the platform `linux-x86_64` was not found in the response `platforms` object "
       "(TargetNotFound(\"linux-x86_64\"))"},
      {"missing signature",
       [&] { serve_feed(R"({"version":"1.3.0","platforms":{"linux-x86_64":{"url":"https://x/"}}})"); },
       error_status("missing field `signature`"), "check: FAILED: missing field `signature` (Json(\"missing field `signature`\"))"},
      {"bad version", [&] { serve_feed(R"({"version":"one","platforms":{}})"); },
       error_status("expected major.minor.patch, found \"one\""),
       "check: FAILED: expected major.minor.patch, found \"one\" (Version(\"expected major.minor.patch, found \\\\\"one\\\\\"\"))"},
  };
  for (const auto& c : cases) {
    c.serve_feed();
    EXPECT_EQ(app.ok("check_for_update"), c.status) << c.name;
    EXPECT_EQ(app.ok("get_update_status"), c.status) << c.name;
    const auto lines = log_lines();
    ASSERT_GE(lines.size(), 2u);
    // Earlier cases have left their lines in the log, so this one's start line is found by
    // counting back from the end.
    EXPECT_EQ(lines[lines.size() - 2], kStart) << c.name;
    EXPECT_EQ(lines.back(), c.last_line) << c.name;
  }
}

TEST_F(UpdateCheckTest, BadJsonGivesTheReadersText) {
  serve_feed("{\"version\": ");
  const auto status = app.ok("check_for_update");
  EXPECT_EQ(status["status"], "error");
  // Only a fragment is compared, since the rest of the wording belongs to the JSON library.
  EXPECT_TRUE(status["message"].get<std::string>().find("parse error") != std::string::npos) << status;
  EXPECT_TRUE(log_lines().back().starts_with("check: FAILED: [json.exception.parse_error")) << log_lines().back();
}

// The reader quotes what it last read, bytes that are not UTF-8 included: the log and the
// terminal show each as "\xNN", never the byte itself (0x9B starts a terminal's control sequence).
TEST_F(UpdateCheckTest, BytesThatAreNotUtf8InTheReadersTextAreEscaped) {
  // 0xFF cannot occur in UTF-8, so the reader stops there and quotes the text up to that byte. The
  // command goes through call() because ok() would parse the reply, and the same bytes would make
  // that throw.
  serve_feed("{\"version\": \"1.3\xFF\x9B\xC3\"}");
  ::testing::internal::CaptureStderr();
  // The page's reply holds the reader's text as it is (the window replaces such bytes).
  EXPECT_TRUE(app.call("check_for_update").has_value());
  const std::string printed = ::testing::internal::GetCapturedStderr();
  const std::string line = log_lines().back();
  EXPECT_TRUE(line.starts_with("check: FAILED: [json.exception.parse_error")) << line;
  EXPECT_NE(line.find("1.3\\xFF"), std::string::npos) << line;
  // The cast matters where char is signed: 0x9B would be negative there and slip past the
  // comparison.
  for (const std::string& text : {line, printed}) {
    EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        << text;
  }
}

TEST_F(UpdateCheckTest, EndpointsThatCannotBeUsed) {
  // The second address has the test server's real port, so only its scheme is wrong.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "Updater does not have any endpoints set."},
      {{"http://127.0.0.1:" + std::to_string(server->port()) + "/feed.json"},
       "The configured updater endpoint must use a secure protocol like `https`."},
  };
  for (const auto& [endpoints, message] : cases) {
    set_updater_settings_for_testing(UpdaterSettings{endpoints, signer_->public_key(), pki_->ca});
    EXPECT_EQ(app.ok("check_for_update"), error_status(message));
    // These refusals come while the updater is being built, so the line says so instead of "check:
    // FAILED". Only its start is compared, as the error kind follows.
    EXPECT_TRUE(log_lines().back().starts_with("check: cannot build updater: " + message + " (")) << log_lines().back();
  }
}

TEST_F(UpdateCheckTest, FollowsRedirectsOnlyOverHttps) {
  offer("1.3.0", "installer", "c2ln");
  // The redirect leads to the feed offered above, so an available update shows that it was
  // followed.
  serve("moved", "", "302 Found", "Location: " + url("feed.json") + "\r\n");
  use_endpoint(url("moved"));
  EXPECT_EQ(app.ok("check_for_update")["status"], "available");

  // The target is the same feed on the same port, and only the scheme drops to http.
  serve("downgraded", "", "302 Found", "Location: http://127.0.0.1:" + std::to_string(server->port()) + "/feed.json\r\n");
  use_endpoint(url("downgraded"));
  const auto status = app.ok("check_for_update");
  EXPECT_EQ(status["status"], "error");
  EXPECT_TRUE(log_lines().back().starts_with("check: FAILED: ")) << log_lines().back();
  EXPECT_TRUE(log_lines().back().find("(HttpClient(") != std::string::npos) << log_lines().back();
}

TEST_F(UpdateCheckTest, FeedsAreReadUpToTheirSizeLimit) {
  constexpr std::size_t kLimit = 1'048'576;
  const std::string too_large = "the server's answer is larger than 1 MiB, the most the updater accepts";
  // A valid feed of exactly `size` bytes, made long by its notes.
  const auto feed_of_size = [&](std::size_t size) {
    const std::string head = R"({"version":"1.3.0","notes":")";
    const std::string tail = R"(","platforms":{"linux-x86_64":{"url":")" + url("installer") + R"(","signature":"c2ln"}}})";
    // The notes fill whatever the fixed parts leave. The head has 28 characters; with a tail of
    // 100, a size of 1,048,576 takes 1,048,448 letters. `size` must be at least head plus tail, or
    // the unsigned subtraction wraps round.
    return head + std::string(size - head.size() - tail.size(), 'n') + tail;
  };
  struct Case {
    std::size_t size;
    bool announced;
    std::optional<std::string> refusal;
  };
  // The limit itself is still accepted and one byte more is refused, whether or not the server
  // announces the size. Without an announcement the excess can show only while the body is being
  // read.
  const Case cases[] = {
      {kLimit, true, std::nullopt},
      {kLimit, false, std::nullopt},
      {kLimit + 1, true, too_large},
      {kLimit + 1, false, too_large},
      {3 * kLimit, false, too_large},
  };
  for (const auto& c : cases) {
    serve("feed.json", feed_of_size(c.size), "200 OK", "Content-Type: application/json\r\n", c.announced);
    const auto status = app.ok("check_for_update");
    const std::string name = std::to_string(c.size) + (c.announced ? " announced" : " unannounced");
    if (!c.refusal) {
      EXPECT_EQ(status["status"], "available") << name;
      // The text around the notes is shorter than 200 characters, so this shows that the notes
      // arrived uncut.
      EXPECT_GT(status["notes"].get<std::string>().size(), kLimit - 200) << name;
      continue;
    }
    EXPECT_EQ(status, error_status(*c.refusal)) << name;
    EXPECT_EQ(log_lines().back(), "check: FAILED: " + *c.refusal + " (HttpClient(\"" + *c.refusal + "\"))") << name;
  }
}

TEST_F(UpdateCheckTest, AnUpdateWhoseAddressIsNotHttpsIsNotOffered) {
  for (const std::string scheme : {"http", "ftp"}) {
    // The feed itself still comes over https; only the address inside it is refused, before any
    // download starts.
    offer_from("1.3.0", scheme + "://127.0.0.1:" + std::to_string(server->port()) + "/installer", "c2ln");
    EXPECT_EQ(app.ok("check_for_update"), error_status("the update's address must use https")) << scheme;
  }
  // A redirect is followed when the download starts: it is refused then, with the same words.
  serve("downgraded", "", "302 Found", "Location: http://127.0.0.1:" + std::to_string(server->port()) + "/installer\r\n");
  offer("1.3.0", "downgraded", "c2ln");
  ASSERT_EQ(app.ok("check_for_update")["status"], "available");
  // The install works on the update the check above left pending. The reference carries the prefix
  // TestApp::channel() demands; without it the channel would be refused first.
  EXPECT_EQ(app.fails("install_update", {{"onEvent", "__CHANNEL__:1"}}), "updater: the update's address must use https");
}

// The log gets a few KiB of each line, whatever the feed puts in it.
TEST_F(UpdateCheckTest, LongFeedTextsAreCutInTheLog) {
  const std::string long_url = url(std::string(1'000'000, 'a'));
  offer_from("1.3.0", long_url, "c2ln");
  ASSERT_EQ(app.ok("check_for_update")["status"], "available");
  const auto line = log_lines().back();
  EXPECT_TRUE(line.starts_with("check: update available 1.2.1 -> 1.3.0 (target linux-x86_64, url https://")) << line.substr(0, 200);
  // The ending shows that the cut falls inside the address and is marked.
  EXPECT_TRUE(line.ends_with("aaa…"));
  // size() counts bytes, and the ellipsis takes three in UTF-8; the limit includes them.
  EXPECT_LE(line.size(), kLogMessageLimit);
  // One start line and one result line: the long address is not spread over several.
  EXPECT_EQ(log_lines().size(), 2u);
}

TEST_F(UpdateCheckTest, RefusesAServerItsAuthoritiesDoNotVouchFor) {
  offer("1.3.0", "installer", "c2ln");
  // Endpoint and signing key stay right; only the authority comes from the other set, so the
  // server's certificate is what fails.
  set_updater_settings_for_testing(UpdaterSettings{{url("feed.json")}, signer_->public_key(), other_pki_->ca});
  const auto status = app.ok("check_for_update");
  EXPECT_EQ(status["status"], "error");
  EXPECT_NE(status["message"].get<std::string>().find("certificate"), std::string::npos) << status;
}

TEST_F(UpdateCheckTest, FailedCheckKeepsTheEarlierPendingUpdate) {
  offer("1.3.0", "installer", "c2ln");
  app.ok("check_for_update");
  // The second check replaces the status with an error but leaves the pending update alone, so the
  // two can disagree afterwards.
  serve("feed.json", "oops", "500 Internal Server Error");
  EXPECT_EQ(app.ok("check_for_update")["status"], "error");
  auto pending = app.state()->pending_update.lock();
  ASSERT_TRUE(pending && **pending);
  EXPECT_EQ((**pending)->version, "1.3.0");
}

TEST_F(UpdateCheckTest, PoisonedLocks) {
  offer("1.3.0", "installer", "c2ln");
  // This lock is poisoned first, on its own: once update_status is poisoned too, the check fails
  // outright and could not show this case.
  lumevrin::testing::poison(app.state()->pending_update);
  // The update found is dropped without a word; the status still says available.
  EXPECT_EQ(app.ok("check_for_update")["status"], "available");

  lumevrin::testing::poison(app.state()->update_status);
  // With the status lock poisoned, neither reading the status nor running a check can answer, and
  // both give the same words.
  EXPECT_EQ(app.fails("get_update_status"), "update lock poisoned");
  EXPECT_EQ(app.fails("check_for_update"), "update lock poisoned");
  startup_update_check(app);  // drops its result silently
}

TEST_F(UpdateCheckTest, StartupCheckStoresItsStatus) {
  offer("1.3.0", "installer", "c2ln");
  startup_update_check(app);
  // Read with no wait in between, so the check must be finished when startup_update_check returns.
  EXPECT_EQ(app.ok("get_update_status")["version"], "1.3.0");

  // open() is not called on it, so its state() answers null.
  TestApp fresh;  // no state stored yet: nothing is checked
  startup_update_check(fresh);
  EXPECT_FALSE(std::filesystem::exists(fresh.root() / "logs" / "updater.log"));
}

TEST_F(UpdateCheckTest, SimultaneousChecksLogWholeLines) {
  offer("1.3.0", "installer", "c2ln");
  std::vector<std::thread> checks;
  for (int i = 0; i < 6; ++i) checks.emplace_back([this] { run_update_check(app); });
  // The log is read only after all six threads have ended.
  for (auto& check : checks) check.join();
  const auto lines = log_lines();
  // Six checks write two lines each. Their lines may interleave in any order, so whole lines are
  // counted rather than compared in sequence; a torn or mixed line would lower a count.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kStart), 6);
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "check: update available 1.2.1 -> 1.3.0 (target linux-x86_64, url " + url("installer") + ")"),
            6);
}

TEST_F(UpdateCheckTest, TheTerminalGetsAPlainSentenceNamingTheCause) {
  // Nothing listens on port 1: the connection is refused, as when the machine is offline.
  use_endpoint("https://127.0.0.1:1/feed.json");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(app.ok("check_for_update")["status"], "error");
  const std::string printed = ::testing::internal::GetCapturedStderr();
  // The text stops at the bracket because the cause after it is the network library's own wording.
  EXPECT_TRUE(printed.find("Could not check for updates: the update server could not be reached (") != std::string::npos)
      << printed;
  // The log's form of the message goes to the file and must not reach the terminal as well.
  EXPECT_EQ(printed.find("check: FAILED"), std::string::npos) << printed;
  EXPECT_TRUE(log_lines().back().starts_with("check: FAILED: ")) << log_lines().back();
}

TEST(CheckFailureSentence, NamesTheCauseByKind) {
  using Kind = UpdaterError::Kind;
  // One case for each cause: server not reached, address not usable, answer not usable.
  // NoEndpoints is built without a detail, so the brackets hold its fixed display text. The
  // closing sentence is the same throughout.
  const std::pair<UpdaterError, std::string> cases[] = {
      {UpdaterError(Kind::HttpClient, "Could not resolve host: updates.example"),
       "Could not check for updates: the update server could not be reached (Could not resolve host: "
       "updates.example). The program works as usual and checks again at its next start."},
      {UpdaterError(Kind::NoEndpoints),
       "Could not check for updates: the update address is not usable (Updater does not have any endpoints set.). "
       "The program works as usual and checks again at its next start."},
      {UpdaterError(Kind::Json, "missing field `signature`"),
       "Could not check for updates: the update server's answer could not be used (missing field `signature`). "
       "The program works as usual and checks again at its next start."},
  };
  for (const auto& [error, sentence] : cases) EXPECT_EQ(check_failure_sentence(error), sentence);
}

}  // namespace
}  // namespace lumevrin::updater
