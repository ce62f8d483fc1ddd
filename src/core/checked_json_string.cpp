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

// The last bytes of a text, fewer than eight, as one word padded with spaces (plain). Built with
// shifts: a copy into a word on the stack and a read of it back stalls the processor on every
// short text (most names, e-mails, phone numbers).
std::uint64_t tail_word(std::string_view tail) {
  std::uint64_t word = (kOnes * ' ') << (8 * tail.size());
  for (std::size_t index = 0; index < tail.size(); ++index) {
    word |= std::uint64_t{static_cast<unsigned char>(tail[index])} << (8 * index);
  }
  return word;
}

// Where the first word from `from` on that is not plain starts, or the size of the text: eight
// bytes at a time, the tail as one word too. The tail of a longer text is read as its last
// eight bytes, which holds when the bytes before it are plain (else it is looked at byte by
// byte, as a word that is not plain).
std::size_t plain_length(std::string_view text, std::size_t from) {
  const std::size_t size = text.size();
  while (from < size) {
    const std::size_t step = size - from >= 8 ? 8 : size - from;
    std::uint64_t word;
    if (step == 8 || size >= 8) {
      std::memcpy(&word, text.data() + (step == 8 ? from : size - 8), 8);
    } else {
      word = tail_word(text.substr(from));
    }
    if (not_plain(word)) return from;
    from += step;
  }
  return size;
}

// A text with nothing to check or escape, quoted: grown once and copied in place.
void append_plain(std::string& out, std::string_view text) {
  const std::size_t at = out.size();
  out.resize(at + text.size() + 2);
  char* quoted = out.data() + at;
  quoted[0] = '"';
  std::memcpy(quoted + 1, text.data(), text.size());
  quoted[text.size() + 1] = '"';
}

}  // namespace

std::optional<Utf8Fault> append_checked_json_string(std::string& out, std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  // Most texts are plain to their end.
  std::size_t at = plain_length(text, 0);
  if (at == size) {
    append_plain(out, text);
    return std::nullopt;
  }
  // Room for the text without escapes, so the runs are copied without growing the reply.
  out.reserve(out.size() + size + 2);
  out.push_back('"');
  std::size_t run_start = 0;
  while (at < size) {
    // A word that is not plain byte by byte, a sequence that crosses its end included.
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
    at = plain_length(text, at);
  }
  out.append(text.data() + run_start, size - run_start);
  out.push_back('"');
  return std::nullopt;
}

}  // namespace lumevrin
