/*
 * Tests the updater's log by appending through append_updater_log and reading the file back, so
 * the assertions see what reached the disk. The escaping and cutting of messages is tested
 * directly on log_text, then once through the file. Clock and time zone are process-wide state:
 * the fixture sets the zone before each of its tests and restores the clock afterwards. Each
 * fixture test has its own TestApp, and so its own log.
 */
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "core/clock.hpp"
#include "services/updater/log_text.hpp"
#include "services/updater/updater_log.hpp"
#include "updater_fixture.hpp"

namespace lumevrin::updater {
namespace {

using testing::read_text;
using testing::TestApp;
using testing::write_file_bytes;

// 2025-06-01T09:30:00.005Z
const SystemTime kMorning = SystemTime(std::chrono::milliseconds(1748770200005));

class UpdaterLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed zone keeps the expected stamps independent of the machine; tzset makes the C library
    // read the new value.
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  // Tests install clocks that refer to their own local variables, so none may stay in place for
  // the next test.
  void TearDown() override { reset_clock_for_testing(); }

  std::filesystem::path log_file() { return app.root() / "logs" / "updater.log"; }
  std::vector<std::string> lines() {
    std::vector<std::string> result;
    std::istringstream text(read_text(log_file()));
    for (std::string line; std::getline(text, line);) result.push_back(line);
    return result;
  }

  TestApp app;
};

TEST_F(UpdaterLogTest, StampsEachLineWithLocalTimeAndMilliseconds) {
  SystemTime clock = kMorning;
  // Captured by reference, so advancing `clock` changes the next stamp without installing it
  // again.
  set_clock_for_testing([&clock] { return clock; });
  append_updater_log(app, "check: already up to date");
  clock += std::chrono::seconds(1);
  append_updater_log(app, "install: FAILED — no pending update cached");
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "2025-06-01 09:30:00.005 check: already up to date",
                         "2025-06-01 09:30:01.005 install: FAILED — no pending update cached",
                     }));

  // POSIX zone strings count westwards, so "XST-2" is two hours ahead of UTC and 09:30 becomes
  // 11:30. The next SetUp puts UTC back.
  setenv("TZ", "XST-2", 1);
  tzset();
  EXPECT_EQ(updater_log_line(kMorning, "x"), "2025-06-01 11:30:00.005 x");
}

TEST_F(UpdaterLogTest, StartsAfreshOnlyPastTheSizeLimit) {
  // One size on each side of the boundary: a file of exactly the limit is appended to, one byte
  // more and the file starts over with just the new line.
  for (uint64_t size : {kUpdaterLogLimit, kUpdaterLogLimit + 1}) {
    // The newline is part of the size, and it keeps the appended line apart from the filler.
    write_file_bytes(log_file(), std::string(size - 1, 'x') + "\n");
    append_updater_log(app, "check: start (installed version 1.2.1)");
    const auto text = read_text(log_file());
    if (size > kUpdaterLogLimit) {
      EXPECT_EQ(lines().size(), 1u);
      EXPECT_TRUE(text.ends_with(" check: start (installed version 1.2.1)\n"));
    } else {
      // 24 for the stamp, 38 for the message and 1 for the newline. The limit applies to the size
      // before the append, so the result may exceed it.
      EXPECT_EQ(text.size(), size + 24 + 38 + 1) << "a file of exactly the limit is kept";
    }
  }
}

TEST_F(UpdaterLogTest, SimultaneousWritersNeverMixTheirLines) {
  // Long lines make a write that is split into pieces more likely to show.
  const std::string filler(300, '.');
  std::vector<std::thread> writers;
  for (int writer = 0; writer < 8; ++writer) {
    writers.emplace_back([&, writer] {
      for (int line = 0; line < 100; ++line) {
        append_updater_log(app, "check: writer " + std::to_string(writer) + " line " + std::to_string(line) + filler);
      }
    });
  }
  for (auto& writer : writers) writer.join();
  // regex_match must cover the whole line, so a torn or joined line fails. The count of 800 (8
  // writers times 100 lines) catches lost ones; at about 348 bytes each, the lines must also fit
  // below the size limit without a fresh start.
  const std::regex whole(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} check: writer \d line \d+\.{300})");
  const auto written = lines();
  EXPECT_EQ(written.size(), 800u);
  for (const auto& line : written) EXPECT_TRUE(std::regex_match(line, whole)) << line;
}

TEST(LogText, EscapesWhatCouldBreakOrDisguiseALine) {
  // Invalid UTF-8 is escaped byte by byte, while valid but invisible or direction-changing
  // characters are written by code point. Backslashes are doubled so that a literal \n in a text
  // differs from an escaped line break. "\x07" and "bell" are separate literals because the hex
  // escape would otherwise swallow "be".
  const std::pair<std::string, std::string> cases[] = {
      {"plain text, é — ✓", "plain text, é — ✓"},
      {"two\nlines\r\n", "two\\nlines\\r\\n"},
      {"tab\there", "tab\\there"},
      {"\x1b[2Jclear\x07" "bell\x7f", "\\x1B[2Jclear\\x07bell\\x7F"},
      {"next\u0085line, CSI \u009b", "next\\u0085line, CSI \\u009B"},
      {"line\u2028paragraph\u2029", "line\\u2028paragraph\\u2029"},
      {"\u202egnp.exe \u2066isolate\u2069 \u200f", "\\u202Egnp.exe \\u2066isolate\\u2069 \\u200F"},
      {"stray \xff\x9b bytes", "stray \\xFF\\x9B bytes"},
      {"cut \xe2\x80", "cut \\xE2\\x80"},
      {"folder \\n", "folder \\\\n"},
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(log_text(text), written) << text;
}

// Repeats pieces of several bytes such as "é", which std::string's fill constructor cannot.
std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(LogText, CutsLongTextsWithAnEllipsisNeverInsideACharacterOrEscape) {
  EXPECT_EQ(log_text(repeated("a", kLogMessageLimit)), repeated("a", kLogMessageLimit)) << "a text at the limit is whole";
  // The limit counts bytes and includes the three of the ellipsis, so 4093 of 4096 remain for
  // text. "a" plus 2046 two-byte characters fills them exactly; 2046 line breaks escaped to two
  // bytes each take 4092, and one more would not fit.
  const std::pair<std::string, std::string> cases[] = {
      {repeated("a", kLogMessageLimit + 1), repeated("a", kLogMessageLimit - 3)},
      // The odd first byte puts the limit inside a two-byte character.
      {"a" + repeated("é", 3000), "a" + repeated("é", 2046)},
      {repeated("\n", 3000), repeated("\\n", 2046)},
  };
  for (const auto& [text, kept] : cases) {
    const std::string written = log_text(text);
    EXPECT_EQ(written, kept + "…") << text.substr(0, 10);
    EXPECT_LE(written.size(), kLogMessageLimit);
  }
}

TEST_F(UpdaterLogTest, WritesTheLineMadeSafeToTheFile) {
  // The message imitates a second entry with its own stamp; it must still come back as one line.
  append_updater_log(app, "check: FAILED: forged\n2025-06-01 09:30:00.123 check: already up to date\x1b[0m");
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_TRUE(lines()[0].ends_with(
      " check: FAILED: forged\\n2025-06-01 09:30:00.123 check: already up to date\\x1B[0m"));
}

// An application whose log folder cannot be resolved.
class NoLogFolderApp final : public AppHandle {
 public:
  AppState* state() override { return nullptr; }
  void manage(std::unique_ptr<AppState>) override {}
  Result<std::filesystem::path> config_dir() override { return std::filesystem::path("/nonexistent"); }
  Result<std::filesystem::path> log_dir() override { return std::unexpected(AppError::other("no home directory")); }
  std::string version() override { return "1.2.1"; }
  // Members the log code has no need of abort, so an unexpected call ends the run instead of
  // passing unnoticed.
  Opener& opener() override { std::abort(); }
  Notifier& notifier() override { std::abort(); }
  ChannelResult channel(std::string_view) override {
    return std::unexpected(std::string("no page"));
  }
  [[noreturn]] void restart() override { std::abort(); }
  [[noreturn]] void exit(int) override { std::abort(); }
};

TEST_F(UpdaterLogTest, PathCommandNamesTheFileOrSaysThereIsNoFolder) {
  EXPECT_EQ(app.ok("get_updater_log_path"), log_file().string());
  NoLogFolderApp homeless;
  append_updater_log(homeless, "check: start (installed version 1.2.1)");  // reaches standard error only
  auto path = get_updater_log_path(homeless);
  ASSERT_FALSE(path.has_value());
  // The command answers with its own message, not the "no home directory" that log_dir gave.
  EXPECT_EQ(path.error().display(), "no log directory available");
}

TEST_F(UpdaterLogTest, FirstLineCreatesTheFolders) {
  // Guards the premise: had TestApp made the folder already, the test would prove nothing.
  ASSERT_FALSE(std::filesystem::exists(log_file().parent_path()));
  append_updater_log(app, "check: already up to date");
  EXPECT_EQ(lines().size(), 1u);
}

}  // namespace
}  // namespace lumevrin::updater
