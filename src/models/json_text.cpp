#include "models/json_text.hpp"

#include <array>
#include <cstdint>
#include <cstring>

namespace lumevrin {

namespace {

// Bytes that need an escape: the control bytes, the quotation mark and the backslash.
constexpr auto kNeedsEscape = [] {
  std::array<bool, 256> table{};
  for (int byte = 0; byte < 0x20; ++byte) table[byte] = true;
  table['"'] = true;
  table['\\'] = true;
  return table;
}();

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

constexpr uint64_t has_zero_byte(uint64_t word) { return (word - kOnes) & ~word & kHighs; }

// Bytes of 0x80 and above have their high bit set and never match, so UTF-8 passes through.
constexpr bool has_byte_to_escape(uint64_t word) {
  return ((word - kOnes * 0x20) & ~word & kHighs) || has_zero_byte(word ^ (kOnes * '"')) ||
         has_zero_byte(word ^ (kOnes * '\\'));
}

}  // namespace

void append_json_escape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (byte) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\b': out += "\\b"; break;
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\f': out += "\\f"; break;
    case '\r': out += "\\r"; break;
    default:
      out += "\\u00";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0f]);
  }
}

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  const char* run_start = text.data();
  const char* const end = text.data() + text.size();
  // Copy the runs between escapes in one go: most texts need no escape at all.
  for (const char* cursor = run_start; cursor != end; ++cursor) {
    // Skip eight plain bytes at a time (no control byte, quotation mark or backslash).
    while (end - cursor >= 8) {
      uint64_t word;
      std::memcpy(&word, cursor, 8);
      if (has_byte_to_escape(word)) break;
      cursor += 8;
    }
    if (cursor == end) break;
    const auto byte = static_cast<unsigned char>(*cursor);
    if (!kNeedsEscape[byte]) continue;
    out.append(run_start, cursor);
    run_start = cursor + 1;
    append_json_escape(out, byte);
  }
  out.append(run_start, end);
  out.push_back('"');
}

bool is_compact_text_list(std::string_view json) {
  if (json.size() < 2 || json.front() != '[' || json.back() != ']') return false;
  std::string_view items = json.substr(1, json.size() - 2);
  if (items.empty()) return true;
  while (true) {
    if (items.empty() || items.front() != '"') return false;
    const std::size_t close = items.find('"', 1);
    if (close == std::string_view::npos) return false;
    for (const char byte : items.substr(1, close - 1)) {
      if (kNeedsEscape[static_cast<unsigned char>(byte)]) return false;
    }
    items.remove_prefix(close + 1);
    if (items.empty()) return true;
    if (items.front() != ',') return false;
    items.remove_prefix(1);
  }
}

std::string json_string(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  append_json_string(out, text);
  return out;
}

}  // namespace lumevrin
