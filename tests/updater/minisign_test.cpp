/*
 * Checks that verify_minisign accepts genuine signatures in both forms and refuses altered ones
 * with the right error kind and wording. Two key pairs and one signed file are made once for the
 * suite and shared by its tests. Forgeries mostly start from a good signature that is decoded,
 * changed in one line and encoded again. The last test covers decode_public_key, which takes
 * either a whole key file or its key line alone.
 */
#include <gtest/gtest.h>

#include "services/updater/download/minisign.hpp"
#include "updater_fixture.hpp"

namespace lumevrin::updater {
namespace {

using testing::base64;
using testing::read_text;
using testing::Signer;
using testing::TempDir;
using testing::write_file_bytes;

// Signature files made by minisign itself, prehashed (default) and legacy.
class MinisignTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder comes first because both signers and the signed file live in it.
    folder_ = std::make_unique<TempDir>();
    signer_ = std::make_unique<Signer>(*folder_ / "keys");
    other_ = std::make_unique<Signer>(*folder_ / "other");
    write_file_bytes(file(), kContent);
  }
  static void TearDownTestSuite() {
    // The signers are released before the folder they were built in is deleted.
    signer_.reset();
    other_.reset();
    folder_.reset();
  }
  static std::filesystem::path file() { return *folder_ / "installer"; }
  static std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

  MinisignPublicKey key() const {
    auto key = decode_public_key(signer_->public_key());
    EXPECT_TRUE(key.has_value());
    // A failed decode is recorded and an empty key returned, so the caller does not read a missing
    // value.
    return key.value_or(MinisignPublicKey{});
  }
  // The signature file with one of its lines replaced.
  static std::string with_line(const std::string& signature, size_t index, const std::string& line) {
    auto decoded = decode_base64(signature).value();
    std::string text(decoded.begin(), decoded.end());
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string each; std::getline(in, each);) lines.push_back(each);
    lines.at(index) = line;
    std::string joined;
    for (const auto& each : lines) joined += each + "\n";
    return base64(joined);
  }

  static constexpr const char* kContent = "#!/bin/sh\necho new version\n";
  static inline std::unique_ptr<TempDir> folder_;
  static inline std::unique_ptr<Signer> signer_;
  static inline std::unique_ptr<Signer> other_;
};

TEST_F(MinisignTest, AcceptsPrehashedAndLegacySignatures) {
  for (bool legacy : {false, true}) {
    // The message is built only when the expectation fails, which is when error() exists.
    auto verified = verify_minisign(bytes(kContent), signer_->sign(file(), legacy), key());
    EXPECT_TRUE(verified.has_value()) << (legacy ? "legacy: " : "prehashed: ") << verified.error().display();
  }
}

TEST_F(MinisignTest, RefusesEveryForgery) {
  const std::string good = signer_->sign(file());
  const std::string legacy = signer_->sign(file(), true);
  auto decoded = decode_base64(good).value();
  const std::string good_text(decoded.begin(), decoded.end());
  const std::string trusted_line = good_text.substr(good_text.find("trusted comment: "));
  // Cuts out the text between the first two newlines. In "ab\ncd\n" the second line starts at 3
  // and the next newline is at 5, which gives the two characters "cd".
  const size_t second_line = good_text.find('\n') + 1;
  const std::string signature_line = good_text.substr(second_line, good_text.find('\n', second_line) - second_line);
  struct Case {
    const char* name;
    std::string data;
    std::string signature;
    UpdaterError::Kind kind;
    std::string text;
  };
  // Each text is only the start of the expected message. In the switched algorithm case, replacing
  // the first two Base64 characters changes only the algorithm mark: "ED" and "Ed" differ in the
  // upper half of their second byte, which those characters cover. The key id stays right, so the
  // refusal has to come from the check of the file.
  const Case cases[] = {
      {"tampered file", "#!/bin/sh\necho evil version\n", good, UpdaterError::Kind::Signature,
       "the file does not match its signature"},
      {"tampered legacy file", "#!/bin/sh\necho evil version\n", legacy, UpdaterError::Kind::Signature,
       "the file does not match its signature"},
      {"another key", kContent, other_->sign(file()), UpdaterError::Kind::Signature, "the signature was made with key id"},
      {"tampered trusted comment", kContent, with_line(good, 2, "trusted comment: lumevrin release 9.9.9"),
       UpdaterError::Kind::Signature, "the trusted comment does not match its signature"},
      // "RU…" is the prehashed "ED", "RW…" the legacy "Ed": the algorithm is bound to the signature.
      {"algorithm switched to legacy", kContent, with_line(good, 1, "RW" + signature_line.substr(2)),
       UpdaterError::Kind::Signature, "the file does not match its signature"},
      {"missing global signature", kContent, base64(good_text.substr(0, good_text.find(trusted_line))),
       UpdaterError::Kind::Signature, "invalid signature file"},
      {"signature line not Base64", kContent, with_line(good, 1, "not base64!"), UpdaterError::Kind::Base64,
       "Invalid Base64 text"},
      {"signature not Base64", kContent, "%%%", UpdaterError::Kind::SignatureText,
       "The signature %%% could not be decoded"},
  };
  for (const auto& c : cases) {
    auto verified = verify_minisign(bytes(c.data), c.signature, key());
    // Stops here on an accepted forgery, since the lines below read error().
    ASSERT_FALSE(verified.has_value()) << c.name;
    EXPECT_EQ(verified.error().kind(), c.kind) << c.name;
    EXPECT_TRUE(verified.error().display().starts_with(c.text)) << c.name << ": " << verified.error().display();
  }
}

TEST_F(MinisignTest, ReadsTheConfiguredKeyForm) {
  const std::string file_text = read_text(*folder_ / "keys" / "key.pub");
  // A minisign key is 42 bytes: a 2-byte algorithm, an 8-byte id and a 32-byte key. In Base64 that
  // is 42 / 3 * 4 = 56 characters.
  const std::string key_line = file_text.substr(file_text.find('\n') + 1, 56);
  auto from_file = decode_public_key(base64(file_text));
  // The key line is already Base64, so this form is encoded twice.
  auto from_line = decode_public_key(base64(key_line));
  ASSERT_TRUE(from_file.has_value());
  ASSERT_TRUE(from_line.has_value());
  EXPECT_EQ(from_file->key, from_line->key);
  EXPECT_EQ(decode_public_key("%%").error().kind(), UpdaterError::Kind::Base64);
  // The inner text is valid Base64 but holds only five bytes, too few for a key; hence a Signature
  // error where "%%" gives a Base64 one.
  EXPECT_EQ(decode_public_key(base64("untrusted comment: x\n" + base64("short") + "\n")).error().kind(),
            UpdaterError::Kind::Signature);
}

}  // namespace
}  // namespace lumevrin::updater
