/*
 * Plays downloads into DownloadProgress as plain byte counts and compares its two outputs: JSON
 * events on the channel and text lines for the log. Events follow each chunk, while lines are
 * thinned to one per tenth of the announced size, or one per mebibyte when that size is unknown or
 * zero. run() makes the calls in their required order, chunks first and on_finish() last.
 */
#include <gtest/gtest.h>

#include "services/updater/download/download_progress.hpp"
#include "support/test_app.hpp"

namespace lumevrin::updater {
namespace {

using lumevrin::testing::RecordingChannel;

struct Download {
  std::vector<std::string> lines;
  RecordingChannel channel;
};

// Feeds `size` bytes in chunks of `chunk`, announcing `announced`.
void run(Download& download, uint64_t size, uint64_t chunk, std::optional<uint64_t> announced) {
  // Lines and channel are held by reference, so `download` must outlive `progress`.
  DownloadProgress progress([&](std::string_view line) { download.lines.emplace_back(line); }, download.channel);
  // The last chunk is whatever remains, and a size of 0 makes no on_chunk call. `chunk` must not
  // be 0, or the loop would never advance.
  for (uint64_t sent = 0; sent < size; sent += chunk) progress.on_chunk(std::min(chunk, size - sent), announced);
  progress.on_finish();
}

size_t count_of(const std::vector<std::string>& messages, std::string_view prefix) {
  return std::count_if(messages.begin(), messages.end(), [&](const auto& m) { return m.starts_with(prefix); });
}

TEST(DownloadProgressTest, AnnouncedSizeLogsEachTenthOnce) {
  Download download;
  run(download, 10'000'000, 65'536, 10'000'000);
  const auto& messages = download.channel.messages;
  // 10,000,000 / 65,536 is a little over 152, so there are 153 chunks; the started and finished
  // events make 155. The first 152 chunks carry 9,961,472 bytes, which leaves 38,528 for the last.
  ASSERT_EQ(messages.size(), 155u);
  EXPECT_EQ(messages.front(), R"({"event":"started","data":{"contentLength":10000000}})");
  EXPECT_EQ(messages[1], R"({"event":"progress","data":{"chunkLength":65536}})");
  EXPECT_EQ(messages[153], R"({"event":"progress","data":{"chunkLength":38528}})");
  EXPECT_EQ(messages.back(), R"({"event":"finished"})");
  EXPECT_EQ(count_of(messages, R"({"event":"progress")"), 153u);

  // Ten tenths plus the opening and closing lines.
  ASSERT_EQ(download.lines.size(), 12u);
  EXPECT_EQ(download.lines.front(), "download: started, content_length=Some(10000000)");
  // The first chunk to reach each tenth: 16 chunks pass 1,000,000 bytes.
  EXPECT_EQ(download.lines[1], "download: 1048576 bytes received (total Some(10000000))");
  EXPECT_EQ(download.lines[10], "download: 10000000 bytes received (total Some(10000000))");
  EXPECT_EQ(download.lines.back(), "download: stream finished, verifying signature");
}

TEST(DownloadProgressTest, UnknownOrZeroSizeCountsMebibytes) {
  for (std::optional<uint64_t> announced : {std::optional<uint64_t>(), std::optional<uint64_t>(0)}) {
    Download download;
    // Sixteen chunks make exactly one mebibyte, so the lines fall on exact multiples. The 10 bytes
    // left over form a last chunk that reaches no new mebibyte and adds no line.
    run(download, 3 * 1'048'576 + 10, 65'536, announced);
    EXPECT_EQ(download.channel.messages.front(), announced ? R"({"event":"started","data":{"contentLength":0}})"
                                                           : R"({"event":"started","data":{"contentLength":null}})");
    const std::string total = announced ? "Some(0)" : "None";
    EXPECT_EQ(download.lines, (std::vector<std::string>{
                                  "download: started, content_length=" + total,
                                  "download: 1048576 bytes received (total " + total + ")",
                                  "download: 2097152 bytes received (total " + total + ")",
                                  "download: 3145728 bytes received (total " + total + ")",
                                  "download: stream finished, verifying signature",
                              }));
  }
}

TEST(DownloadProgressTest, OneChunkCrossingEveryTenthGivesOneLine) {
  Download download;
  // The single chunk goes from 0 to 5000 bytes and passes all ten tenths at once; the count is
  // logged once, not ten times.
  run(download, 5000, 5000, 5000);
  EXPECT_EQ(download.lines, (std::vector<std::string>{
                                "download: started, content_length=Some(5000)",
                                "download: 5000 bytes received (total Some(5000))",
                                "download: stream finished, verifying signature",
                            }));
}

TEST(DownloadProgressTest, BodyWithoutChunksSendsFinishedAlone) {
  Download download;
  // The started event comes with the first chunk, so without chunks it is not sent, even though a
  // size was given.
  run(download, 0, 1, 0);
  EXPECT_EQ(download.channel.messages, (std::vector<std::string>{R"({"event":"finished"})"}));
  EXPECT_EQ(installing_event(), R"({"event":"installing"})");
}

}  // namespace
}  // namespace lumevrin::updater
