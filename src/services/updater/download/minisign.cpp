/*
 * Decodes minisign public keys and checks signature files against them with libsodium. Both arrive
 * as Base64 of a whole text file whose key or signature lines are Base64 again, so decoding
 * happens in two layers with lines_of between them. verify_minisign accepts data only when the key
 * id matches, the file signature holds and the global signature over the trusted comment holds
 * too.
 */
#include "services/updater/download/minisign.hpp"

#include <algorithm>
#include <cstdio>

#include <sodium.h>

namespace lumevrin::updater {
namespace {

using Kind = UpdaterError::Kind;

constexpr size_t kKeyIdBytes = 8;
// Both layouts begin with a two-byte algorithm tag and the key id: 2 + 8 + 32 = 42 bytes for a
// key, 2 + 8 + 64 = 74 for a signature.
constexpr size_t kPublicKeyBytes = 2 + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES;
constexpr size_t kSignatureBytes = 2 + kKeyIdBytes + crypto_sign_BYTES;
// The trailing space belongs to the prefix: what follows it is exactly the text the global
// signature covers.
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::string_view kUntrustedPrefix = "untrusted comment:";

UpdaterError signature_error(std::string message) { return {Kind::Signature, std::move(message)}; }

// Lines of a minisign file; a carriage return before the line feed is tolerated.
std::vector<std::string_view> lines_of(std::string_view text) {
  // The lines are views into text, so the caller's buffer has to outlive them. "a\r\nb\n" gives
  // "a" and "b": a final line feed adds no empty line, but blank lines in between are kept.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Written as minisign prints it: the little-endian id in upper-case hexadecimal.
std::string key_id_text(std::span<const uint8_t> id) {
  std::string text;
  char byte[3];
  // The id is stored lowest byte first, so walking it backwards prints the highest byte first:
  // bytes 01 to 08 read 0807060504030201.
  for (auto it = id.rbegin(); it != id.rend(); ++it) {
    std::snprintf(byte, sizeof byte, "%02X", *it);
    text += byte;
  }
  return text;
}

void ensure_sodium() {
  // Safe to call from several threads and more than once.
  if (sodium_init() < 0) std::abort();
}

}  // namespace

UpdaterResult<std::vector<uint8_t>> decode_base64(std::string_view text) {
  ensure_sodium();
  // Four characters hold three bytes; the extra three cover an incomplete last group and keep the
  // buffer non-empty for empty text.
  std::vector<uint8_t> bytes(text.size() / 4 * 3 + 3);
  size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium stops at the first character it cannot decode and can still
  // report success. Comparing end with the end of the text therefore rejects trailing characters,
  // a line feed included.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::unexpected(UpdaterError(Kind::Base64, "Invalid Base64 text"));
  }
  bytes.resize(length);
  return bytes;
}

UpdaterResult<MinisignPublicKey> decode_public_key(std::string_view configured) {
  auto file = decode_base64(configured);
  if (!file) return std::unexpected(file.error());
  const std::string_view text(reinterpret_cast<const char*>(file->data()), file->size());
  auto lines = lines_of(text);
  // The comment line is optional, so a bare key line is accepted as well.
  if (!lines.empty() && lines.front().starts_with(kUntrustedPrefix)) lines.erase(lines.begin());
  if (lines.empty()) return std::unexpected(signature_error("invalid public key: no key line"));
  auto raw = decode_base64(lines.front());
  if (!raw) return std::unexpected(raw.error());
  // The length is tested first, which makes the tag reads and the fixed-size copies below stay
  // within the buffer.
  if (raw->size() != kPublicKeyBytes || (*raw)[0] != 'E' || (*raw)[1] != 'd') {
    return std::unexpected(signature_error("invalid public key: not a minisign Ed25519 key"));
  }
  MinisignPublicKey key;
  std::copy_n(raw->begin() + 2, kKeyIdBytes, key.key_id.begin());
  std::copy_n(raw->begin() + 2 + kKeyIdBytes, crypto_sign_PUBLICKEYBYTES, key.key.begin());
  return key;
}

UpdaterResult<void> verify_minisign(std::span<const uint8_t> data, std::string_view signature,
                                    const MinisignPublicKey& public_key) {
  ensure_sodium();
  auto file = decode_base64(signature);
  // This error carries the signature text itself as its message, unlike a bad inner line, which
  // passes on the Base64 error.
  if (!file) return std::unexpected(UpdaterError(Kind::SignatureText, std::string(signature)));
  const std::string_view text(reinterpret_cast<const char*>(file->data()), file->size());
  const auto lines = lines_of(text);
  // The first line's content is not checked, and lines after the fourth are ignored.
  if (lines.size() < 4 || !lines[2].starts_with(kTrustedPrefix)) {
    return std::unexpected(signature_error("invalid signature file: expected an untrusted comment, a signature, "
                                           "a trusted comment and a global signature"));
  }
  auto raw = decode_base64(lines[1]);
  if (!raw) return std::unexpected(raw.error());
  auto global = decode_base64(lines[3]);
  if (!global) return std::unexpected(global.error());
  if (raw->size() != kSignatureBytes || global->size() != crypto_sign_BYTES) {
    return std::unexpected(signature_error("invalid signature file: wrong signature length"));
  }

  // The tag's second letter selects what was signed: "ED" the 64-byte BLAKE2b hash of the data,
  // "Ed" the data itself.
  const bool prehashed = (*raw)[0] == 'E' && (*raw)[1] == 'D';
  const bool legacy = (*raw)[0] == 'E' && (*raw)[1] == 'd';
  if (!prehashed && !legacy) return std::unexpected(signature_error("unsupported signature algorithm"));

  const std::span<const uint8_t> key_id(raw->data() + 2, kKeyIdBytes);
  // Comparing ids first gives a key mix-up its own message; a matching id proves nothing until the
  // signature is checked.
  if (!std::equal(key_id.begin(), key_id.end(), public_key.key_id.begin())) {
    return std::unexpected(signature_error("the signature was made with key id " + key_id_text(key_id) +
                                           ", not with the update key " + key_id_text(public_key.key_id)));
  }

  const uint8_t* file_signature = raw->data() + 2 + kKeyIdBytes;
  int verified = 0;
  if (prehashed) {
    std::array<uint8_t, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), data.data(), data.size(), nullptr, 0);
    verified = crypto_sign_verify_detached(file_signature, hash.data(), hash.size(), public_key.key.data());
  } else {
    verified = crypto_sign_verify_detached(file_signature, data.data(), data.size(), public_key.key.data());
  }
  if (verified != 0) return std::unexpected(signature_error("the file does not match its signature"));

  // The global signature covers the 64 raw signature bytes followed by the comment without its
  // prefix, which ties the comment to this file's signature. Changing the order or keeping the
  // prefix would make genuine files fail.
  const std::string_view trusted_comment = lines[2].substr(kTrustedPrefix.size());
  std::vector<uint8_t> signed_comment(file_signature, file_signature + crypto_sign_BYTES);
  signed_comment.insert(signed_comment.end(), trusted_comment.begin(), trusted_comment.end());
  if (crypto_sign_verify_detached(global->data(), signed_comment.data(), signed_comment.size(),
                                  public_key.key.data()) != 0) {
    return std::unexpected(signature_error("the trusted comment does not match its signature"));
  }
  return {};
}

}  // namespace lumevrin::updater
