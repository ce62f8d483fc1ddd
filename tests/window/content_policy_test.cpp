/*
 * Tests how complete_policy fills the nonce placeholders of a page and writes the matching
 * Content-Security-Policy header. The page and the header must carry the same nonces, or the
 * browser would block the marked elements. Most cases pass a counting source to make the nonces
 * predictable; the random source is tested separately.
 */
#include "window/content_policy.hpp"

#include <gtest/gtest.h>

namespace lumevrin::window {
namespace {

// Has no script-src on purpose, so the tests can tell when complete_policy adds one.
constexpr PolicyDirective kConfigured[] = {
    {"default-src", "'self'"},
    {"connect-src", "ipc: http://ipc.localhost"},
    {"img-src", "'self' data:"},
    {"style-src", "'self' 'unsafe-inline'"},
};
constexpr std::string_view kHashes[] = {"'sha256-AAAA='"};

// The counter lives inside the returned function, so each source starts again at n1.
NonceSource counting_nonces() {
  return [next = 0]() mutable { return "n" + std::to_string(++next); };
}

TEST(CompletePolicy, AddsTheStyleNonceAndCreatesScriptSrcWithTheBuildsHash) {
  const auto page = complete_policy(R"(<style nonce="__LUMEVRIN_STYLE_NONCE__"></style>)", kConfigured, kHashes,
                                    counting_nonces());
  EXPECT_EQ(page.html, R"(<style nonce="n1"></style>)");
  // The configured directives keep their order and the new script-src goes last. It starts with
  // 'self', because its presence stops default-src from applying to scripts.
  EXPECT_EQ(page.policy_header,
            "default-src 'self'; connect-src ipc: http://ipc.localhost; img-src 'self' data:; "
            "style-src 'self' 'unsafe-inline' 'nonce-n1'; script-src 'self' 'sha256-AAAA='");
}

TEST(CompletePolicy, GivesEveryPlaceholderItsOwnNonce) {
  const auto page = complete_policy(
      "<script nonce=__LUMEVRIN_SCRIPT_NONCE__></script><style nonce=__LUMEVRIN_STYLE_NONCE__></style>"
      "<style nonce=__LUMEVRIN_STYLE_NONCE__></style>",
      kConfigured, kHashes, counting_nonces());
  EXPECT_EQ(page.html, "<script nonce=n1></script><style nonce=n2></style><style nonce=n3></style>");
  // Both style nonces must be listed, since each element is checked against its own; the script's
  // nonce goes to script-src only.
  EXPECT_NE(page.policy_header.find("style-src 'self' 'unsafe-inline' 'nonce-n2' 'nonce-n3'"), std::string::npos);
  EXPECT_NE(page.policy_header.find("script-src 'self' 'nonce-n1' 'sha256-AAAA='"), std::string::npos);
}

TEST(CompletePolicy, KeepsAConfiguredScriptSrcAndDoesNotRepeatSelf) {
  constexpr PolicyDirective configured[] = {{"script-src", "'self' https://cdn.example"}};
  const auto page = complete_policy("<p>", configured, kHashes, counting_nonces());
  // 'self' is already in the configured value, so only the hash is appended.
  EXPECT_EQ(page.policy_header, "script-src 'self' https://cdn.example 'sha256-AAAA='");
}

TEST(CompletePolicy, LeavesThePolicyAloneWithoutNoncesOrHashes) {
  // With nothing to allow, adding a script-src is needless, and scripts stay under default-src.
  const auto page = complete_policy("<p>", kConfigured, {}, counting_nonces());
  EXPECT_EQ(page.policy_header.find("script-src"), std::string::npos);
  EXPECT_EQ(page.policy_header.find("nonce"), std::string::npos);
}

TEST(CompletePolicy, TwoServingsCarryDifferentNoncesAndTheSameHash) {
  const std::string html = R"(<style nonce="__LUMEVRIN_STYLE_NONCE__">)";
  // Without a fourth argument the default source applies, and two calls must not repeat a nonce.
  // The hash depends on the build, so it stays the same.
  const auto first = complete_policy(html, kConfigured, kHashes);
  const auto second = complete_policy(html, kConfigured, kHashes);
  EXPECT_NE(first.html, second.html);
  EXPECT_NE(first.policy_header, second.policy_header);
  EXPECT_NE(first.policy_header.find("script-src 'self' 'sha256-AAAA='"), std::string::npos);
  EXPECT_NE(second.policy_header.find("script-src 'self' 'sha256-AAAA='"), std::string::npos);
}

TEST(RandomNonce, Is128BitsOfHex) {
  const std::string nonce = random_nonce();
  // 32 hex digits of 4 bits each make 128 bits.
  EXPECT_EQ(nonce.size(), 32u);
  EXPECT_EQ(nonce.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace lumevrin::window
