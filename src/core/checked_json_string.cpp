#include "core/checked_json_string.hpp"

#include <cstdint>
#include <cstring>

#include "models/json_text.hpp"

namespace lumevrin {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

constexpr std::uint64_t zero_bytes(std::uint64_t word) { return (word - kOnes) & ~word & kHighs; }

// Non-zero unless all eight bytes are plain ASCII: a byte of 0x80 and above starts or continues
// a UTF-8 sequence to check, and a control byte, quotation mark or backslash needs an escape.
// The usual text is mostly plain words, skipped whole.
constexpr std::uint64_t not_plain(std::uint64_t word) {
  return (word & kHighs) | ((word - kOnes * 0x20) & ~word & kHighs) | zero_bytes(word ^ (kOnes * '"')) |
         zero_bytes(word ^ (kOnes * '\\'));
}

// Copies the plain words at the start of the text straight into the reply, past its opening
// quotation mark, with room for the whole text and its quotes made at once; answers how many
// bytes it copied. Most texts are copied whole here and only their tail is left.
std::size_t copy_plain_words(std::string& out, std::string_view text) {
  std::size_t copied = 0;
  out.resize_and_overwrite(out.size() + text.size() + 2, [&, start = out.size()](char* buffer, std::size_t) {
    char* cursor = buffer + start;
    *cursor++ = '"';
    while (text.size() - copied >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + copied, 8);
      if (not_plain(word)) break;
      std::memcpy(cursor, &word, 8);
      cursor += 8;
      copied += 8;
    }
    return static_cast<std::size_t>(cursor - buffer);
  });
  return copied;
}

}  // namespace

std::optional<Utf8Fault> append_checked_json_string(std::string& out, std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t at = copy_plain_words(out, text);
  std::size_t run_start = at;
  while (at < size) {
    if (size - at >= 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + at, 8);
      if (!not_plain(word)) {
        at += 8;
        continue;
      }
    }
    // The word that is not plain (or the tail) byte by byte, a sequence that crosses its end
    // included; then eight at a time again.
    const std::size_t word_end = size - at > 8 ? at + 8 : size;
    while (at < word_end) {
      const unsigned char byte = bytes[at];
      if (byte >= 0x80) {
        const auto width = utf8_sequence_width(text, at);
        if (!width) return width.error();
        at += *width;
      } else if (byte < 0x20 || byte == '"' || byte == '\\') {
        out.append(text.data() + run_start, at - run_start);
        append_json_escape(out, byte);
        run_start = ++at;
      } else {
        ++at;
      }
    }
  }
  out.append(text.data() + run_start, size - run_start);
  out.push_back('"');
  return std::nullopt;
}

}  // namespace lumevrin
