#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/updater/updater_error.hpp"

namespace lumevrin::updater {

// A minisign Ed25519 public key with its eight-byte key id.
struct MinisignPublicKey {
  std::array<uint8_t, 8> key_id{};
  std::array<uint8_t, 32> key{};
};

// Standard Base64 with padding; the error is of the Base64 kind.
UpdaterResult<std::vector<uint8_t>> decode_base64(std::string_view text);

// The configured key: Base64 of a minisign public-key file (or of its key line alone).
UpdaterResult<MinisignPublicKey> decode_public_key(std::string_view configured);

// Checks `data` against `signature`, the Base64 of a minisign signature file: the key ids must
// match, the file's signature must hold (over the BLAKE2b-512 hash of the data for the
// prehashed "ED" algorithm, over the data itself for the legacy "Ed"), and so must the global
// signature over the trusted comment, which is never skipped.
UpdaterResult<void> verify_minisign(std::span<const uint8_t> data, std::string_view signature,
                                    const MinisignPublicKey& public_key);

}  // namespace lumevrin::updater
