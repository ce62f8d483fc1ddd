/*
 * Tests how a request path is turned into an embedded asset: lookup order, Brotli decompression,
 * percent decoding and the choice of content type. AssetTable compresses small texts into the same
 * EmbeddedAsset entries that lookup_asset takes, so no built front end is needed. Its table holds
 * views into its own containers and must stay alive while a lookup uses it.
 */
#include "window/asset_lookup.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace lumevrin::window {
namespace {

// A small asset table compressed the way the build does it.
class AssetTable {
 public:
  void add(std::string_view path, std::string_view bytes) {
    std::vector<unsigned char> stream(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
    // Goes in as the buffer's capacity and comes out as the number of bytes written, to which the
    // buffer is then cut.
    size_t size = stream.size();
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                          reinterpret_cast<const uint8_t*>(bytes.data()), &size, stream.data());
    stream.resize(size);
    add_stream(path, std::move(stream));
  }
  void add_stream(std::string_view path, std::vector<unsigned char> stream) {
    paths_.emplace_back(path);
    streams_.push_back(std::move(stream));
    // The views must refer to the stored elements, not to the parameters, which end with this
    // call.
    table_.push_back({paths_.back(), streams_.back()});
  }
  std::span<const EmbeddedAsset> assets() const { return table_; }

 private:
  // A deque leaves its elements in place when it grows at the end. A vector would move them, and
  // the views in table_ to short strings would dangle.
  std::deque<std::string> paths_;
  std::deque<std::vector<unsigned char>> streams_;
  std::vector<EmbeddedAsset> table_;
};

AssetTable front_end() {
  AssetTable table;
  table.add("/index.html", "<!DOCTYPE html><div id=root></div>");
  table.add("/assets/index-abc.js", "console.log(1)");
  table.add("/assets/index-abc.css", "body{}");
  table.add("/about.html", "about");
  table.add("/docs/index.html", "docs");
  table.add("/assets/a b.css", "spaced");
  // Added as raw bytes because the compressor would turn them into a valid stream. The index page
  // stays first in the table; the truncation test takes entry 0.
  table.add_stream("/assets/broken.js", {0x1b, 0xff, 0x00, 0x42});
  return table;
}

// `key` is the path of the asset expected to answer, which can differ from `request`.
struct LookupCase {
  std::string_view request;
  std::string_view key;
  std::string_view content_type;
};

// The parameterised cases run under the name Paths/AssetLookup, so the plain tests below can share
// the suite name.
class AssetLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(AssetLookup, FindsTheAssetInLookupOrder) {
  const AssetTable table = front_end();
  const auto served = lookup_asset(table.assets(), GetParam().request);
  ASSERT_TRUE(served);
  EXPECT_EQ(served->key, GetParam().key);
  EXPECT_EQ(served->content_type, GetParam().content_type);
}

// The cases cover an exact path, then the path with ".html", then its index.html, and last the
// main index page for everything unmatched. "/foo.png" expects text/html because the type belongs
// to the asset served, not to the request. "%20" has to be decoded before the comparison.
INSTANTIATE_TEST_SUITE_P(
    Paths, AssetLookup,
    ::testing::Values(LookupCase{"/index.html", "/index.html", "text/html"},
                      LookupCase{"/", "/index.html", "text/html"},
                      LookupCase{"", "/index.html", "text/html"},
                      LookupCase{"/person/x", "/index.html", "text/html"},
                      LookupCase{"/foo.png", "/index.html", "text/html"},
                      LookupCase{"/assets/index-abc.js", "/assets/index-abc.js", "text/javascript"},
                      LookupCase{"/assets/index-abc.css", "/assets/index-abc.css", "text/css"},
                      LookupCase{"/about", "/about.html", "text/html"},
                      LookupCase{"/docs/", "/docs/index.html", "text/html"},
                      LookupCase{"/assets/a%20b.css", "/assets/a b.css", "text/css"},
                      // A stream that fails to decompress counts as absent.
                      LookupCase{"/assets/broken.js", "/index.html", "text/html"}));

TEST(AssetLookup, ServesTheDecompressedBytes) {
  const AssetTable table = front_end();
  EXPECT_EQ(lookup_asset(table.assets(), "/assets/index-abc.js")->bytes, "console.log(1)");
}

TEST(AssetLookup, AnswersNothingWithoutAnIndexPage) {
  AssetTable table;
  // The asset itself is present, so the empty answer comes from the missing fallback page.
  table.add("/assets/index-abc.js", "console.log(1)");
  EXPECT_FALSE(lookup_asset(table.assets(), "/person/x"));
}

TEST(BrotliDecompress, RefusesATruncatedStream) {
  AssetTable table = front_end();
  const auto& whole = table.assets()[0].brotli;
  // The whole stream is checked first, so the refusal below can only come from the one missing
  // byte.
  EXPECT_TRUE(brotli_decompress(whole));
  EXPECT_FALSE(brotli_decompress(whole.first(whole.size() - 1)));
}

TEST(PercentDecode, DecodesEscapesAndKeepsMalformedOnes) {
  EXPECT_EQ(percent_decode("plugin%3Aapp%7Cversion"), "plugin:app|version");
  EXPECT_EQ(percent_decode("%C3%A9t%C3%A9"), "été");
  EXPECT_EQ(percent_decode("100%"), "100%");
  // An escape with non-hex digits or cut off at the end is kept as text, not dropped or refused.
  EXPECT_EQ(percent_decode("%zz%4"), "%zz%4");
}

TEST(ContentType, RecognisesBytesBeforeTheExtension) {
  // The extension says nothing here, so the type must come from the PNG signature. "{}" has no
  // signature and falls back to its extension; "/blob" has neither and gets the general binary
  // type.
  EXPECT_EQ(content_type_for("/logo.bin", "\x89PNG\r\n\x1a\nrest"), "image/png");
  EXPECT_EQ(content_type_for("/font.woff2", "wOF2...."), "font/woff2");
  EXPECT_EQ(content_type_for("/data.json", "{}"), "application/json");
  EXPECT_EQ(content_type_for("/blob", "??"), "application/octet-stream");
}

}  // namespace
}  // namespace lumevrin::window
