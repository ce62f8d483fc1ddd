/*
 * Completes an HTML page and its Content-Security-Policy together. complete_policy copies the
 * configured directives into an ordered list, swaps the placeholders in the page for fresh nonces,
 * admits those nonces and the script hashes, and joins the list into one header. The replacement
 * has to come first, because the nonces it returns are what the header must name.
 */
#include "window/content_policy.hpp"

#include <sys/random.h>

#include <array>
#include <vector>

namespace lumevrin::window {
namespace {

struct Directive {
  std::string name;
  std::string sources;
};

// Gives each occurrence its own nonce and returns them in page order. The search resumes after the
// inserted text, so a nonce is never scanned for the placeholder.
std::vector<std::string> replace_placeholders(std::string& html, std::string_view placeholder,
                                              const NonceSource& next_nonce) {
  std::vector<std::string> nonces;
  for (std::size_t at = html.find(placeholder); at != std::string::npos; at = html.find(placeholder, at)) {
    std::string nonce = next_nonce();
    html.replace(at, placeholder.size(), nonce);
    at += nonce.size();
    nonces.push_back(std::move(nonce));
  }
  return nonces;
}

// Compares whole space-separated entries, so a source that is only part of a longer one does not
// count as present.
bool holds_source(std::string_view sources, std::string_view source) {
  std::size_t start = 0;
  while (start < sources.size()) {
    std::size_t end = sources.find(' ', start);
    if (end == std::string_view::npos) end = sources.size();
    if (sources.substr(start, end - start) == source) return true;
    start = end + 1;
  }
  return false;
}

void append_source(std::string& sources, std::string_view source) {
  if (!sources.empty()) sources += ' ';
  sources += source;
}

// Finds the directive or appends an empty one. The reference points into the vector and is good
// only until the next directive is added.
Directive& directive(std::vector<Directive>& policy, std::string_view name) {
  for (auto& entry : policy) {
    if (entry.name == name) return entry;
  }
  return policy.emplace_back(Directive{std::string(name), {}});
}

void admit(std::vector<Directive>& policy, std::string_view name, const std::vector<std::string>& nonces,
           std::span<const std::string_view> hashes) {
  // With nothing to admit, the directive is neither changed nor created, so a fallback to
  // default-src stays in force.
  if (nonces.empty() && hashes.empty()) return;
  Directive& entry = directive(policy, name);
  // A directive created here replaces the default-src fallback for its kind, so the page's own
  // origin has to be named. For example, "default-src 'self'" and one script nonce ab give
  // "default-src 'self'; script-src 'self' 'nonce-ab'".
  if (!holds_source(entry.sources, "'self'")) append_source(entry.sources, "'self'");
  for (const auto& nonce : nonces) append_source(entry.sources, "'nonce-" + nonce + "'");
  // Hashes are appended as given, whereas nonces get their quotes and prefix above.
  for (const auto& hash : hashes) append_source(entry.sources, hash);
}

}  // namespace

std::string random_nonce() {
  std::array<unsigned char, 16> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may deliver fewer bytes than asked or be interrupted; the loop then asks for the
    // rest.
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got > 0) filled += static_cast<std::size_t>(got);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string nonce;
  for (unsigned char byte : bytes) {
    // High half first: the byte 0xa7 becomes "a7", and 16 bytes become 32 characters.
    nonce += kHex[byte >> 4];
    nonce += kHex[byte & 15];
  }
  return nonce;
}

CompletedPage complete_policy(std::string html, std::span<const PolicyDirective> configured,
                              std::span<const std::string_view> script_hashes, const NonceSource& next_nonce) {
  std::vector<Directive> policy;
  for (const auto& [name, sources] : configured) policy.push_back({std::string(name), std::string(sources)});

  const auto script_nonces = replace_placeholders(html, kScriptNoncePlaceholder, next_nonce);
  admit(policy, "script-src", script_nonces, script_hashes);
  const auto style_nonces = replace_placeholders(html, kStyleNoncePlaceholder, next_nonce);
  admit(policy, "style-src", style_nonces, {});

  std::string header;
  for (const auto& entry : policy) {
    if (!header.empty()) header += "; ";
    header += entry.name;
    // A directive without sources is written as its bare name, with no trailing space.
    if (!entry.sources.empty()) header += ' ' + entry.sources;
  }
  return {std::move(html), std::move(header)};
}

}  // namespace lumevrin::window
