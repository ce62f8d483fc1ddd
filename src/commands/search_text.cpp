#include "commands/search_text.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <iterator>

#include "core/text_case.hpp"

namespace lumevrin::commands {
namespace {

// Lower-case letters (by the program's rule) of a capital that SQLite's trigram tokenizer
// folds otherwise or not at all: the table of SQLite 3.40 against ICU 72, checked by a test
// against the SQLite and ICU the program runs with. U+0307 is the second half of the lower
// case of U+0130 (the capital I with dot, whose first half the index triggers store as i).
struct Range {
  char32_t first;
  char32_t last;
};
constexpr Range kUnfoldedByIndex[] = {
    {0x025C, 0x025C}, {0x0261, 0x0261}, {0x026A, 0x026A}, {0x026C, 0x026C}, {0x0282, 0x0282}, {0x0287, 0x0287},
    {0x029D, 0x029E}, {0x0307, 0x0307}, {0x03F3, 0x03F3}, {0x0529, 0x0529}, {0x052B, 0x052B}, {0x052D, 0x052D},
    {0x052F, 0x052F}, {0x10D0, 0x10FA}, {0x10FD, 0x10FF}, {0x13F8, 0x13FD}, {0x1D8E, 0x1D8E}, {0x2C5F, 0x2C5F},
    {0xA699, 0xA699}, {0xA69B, 0xA69B}, {0xA794, 0xA794}, {0xA797, 0xA797}, {0xA799, 0xA799}, {0xA79B, 0xA79B},
    {0xA79D, 0xA79D}, {0xA79F, 0xA79F}, {0xA7B5, 0xA7B5}, {0xA7B7, 0xA7B7}, {0xA7B9, 0xA7B9}, {0xA7BB, 0xA7BB},
    {0xA7BD, 0xA7BD}, {0xA7BF, 0xA7BF}, {0xA7C1, 0xA7C1}, {0xA7C3, 0xA7C3}, {0xA7C8, 0xA7C8}, {0xA7CA, 0xA7CA},
    {0xA7D1, 0xA7D1}, {0xA7D7, 0xA7D7}, {0xA7D9, 0xA7D9}, {0xA7F6, 0xA7F6}, {0xAB53, 0xAB53}, {0xAB70, 0xABBF},
    {0x104D8, 0x104FB}, {0x10597, 0x105A1}, {0x105A3, 0x105B1}, {0x105B3, 0x105B9}, {0x105BB, 0x105BC},
    {0x10CC0, 0x10CF2}, {0x118C0, 0x118DF}, {0x16E60, 0x16E7F}, {0x1E922, 0x1E943},
};

constexpr std::size_t kShortestIndexedRun = 3;

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Where the character that starts at `at` ends.
std::size_t next_character(std::string_view text, std::size_t at) {
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

void append_phrase(std::string& query, std::string_view run) {
  if (!query.empty()) query += ' ';
  query += '"';
  for (char c : run) {
    if (c == '"') query += '"';
    query += c;
  }
  query += '"';
}

}  // namespace

std::string fold_for_search(std::string_view text) {
  if (!is_ascii(text)) return lower_case(text);
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

bool like_matches(std::string_view text, std::string_view pattern) {
  if (pattern.size() >= 2 && pattern.front() == '%' && pattern.back() == '%') {
    const std::string_view inner = pattern.substr(1, pattern.size() - 2);
    if (inner.find_first_of("%_") == std::string_view::npos) return text.find(inner) != std::string_view::npos;
  }
  // Greedy, going back to the last % on a mismatch. Literal characters compare byte by byte:
  // UTF-8 lets a character match only a whole equal character, and _ takes a whole one.
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t t = 0, p = 0, after_percent = kNone, resume_at = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      after_percent = ++p;
      resume_at = t;
    } else if (p < pattern.size() && pattern[p] == '_') {
      t = next_character(text, t);
      ++p;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++t;
      ++p;
    } else if (after_percent != kNone) {
      resume_at = next_character(text, resume_at);
      t = resume_at;
      p = after_percent;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

bool index_folds_like_the_program(char32_t code_point) {
  const auto* range = std::upper_bound(std::begin(kUnfoldedByIndex), std::end(kUnfoldedByIndex), code_point,
                                       [](char32_t c, const Range& r) { return c < r.first; });
  return range == std::begin(kUnfoldedByIndex) || std::prev(range)->last < code_point;
}

namespace {

struct Run {
  std::string_view text;
  std::size_t characters;
};

// The maximal runs of literal characters that the index folds like the program. A run that is
// looked up among the index's trigrams by its bytes (short_run) must also be as the index keeps
// it: a lower-case letter that case folding changes (ς, ſ) ends such a run.
std::vector<Run> literal_runs(std::string_view folded_query, bool as_stored) {
  std::vector<Run> runs;
  const auto* bytes = reinterpret_cast<const uint8_t*>(folded_query.data());
  const auto length = static_cast<int32_t>(folded_query.size());
  int32_t offset = 0;
  int32_t run_start = 0;
  std::size_t run_characters = 0;
  const auto end_run = [&](int32_t at) {
    if (run_characters > 0) {
      runs.push_back({folded_query.substr(static_cast<std::size_t>(run_start),
                                          static_cast<std::size_t>(at - run_start)),
                      run_characters});
    }
    run_characters = 0;
  };
  while (offset < length) {
    const int32_t start = offset;
    UChar32 code_point;
    U8_NEXT(bytes, offset, length, code_point);
    // A NUL ends a run: the index's query syntax has no way to write it.
    const bool literal = code_point > 0 && code_point != '%' && code_point != '_' &&
                         index_folds_like_the_program(static_cast<char32_t>(code_point)) &&
                         (!as_stored || index_stores_as_is(static_cast<char32_t>(code_point)));
    if (!literal) {
      end_run(start);
      continue;
    }
    if (run_characters == 0) run_start = start;
    ++run_characters;
  }
  end_run(length);
  return runs;
}

}  // namespace

bool index_stores_as_is(char32_t code_point) {
  return code_point < 0x80 || u_foldCase(static_cast<UChar32>(code_point), U_FOLD_CASE_DEFAULT) ==
                                  static_cast<UChar32>(code_point);
}

std::string index_query(std::string_view folded_query) {
  std::string query;
  for (const Run& run : literal_runs(folded_query, false)) {
    if (run.characters >= kShortestIndexedRun) append_phrase(query, run.text);
  }
  return query;
}

std::string short_run(std::string_view folded_query) {
  std::string_view longest;
  std::size_t longest_characters = 0;
  if (!index_query(folded_query).empty()) return {};
  for (const Run& run : literal_runs(folded_query, true)) {
    if (run.characters >= kShortestIndexedRun) continue;
    if (run.characters > longest_characters) {
      longest = run.text;
      longest_characters = run.characters;
    }
  }
  return std::string(longest);
}

std::string any_term_query(const std::vector<std::string>& terms) {
  std::string query;
  for (const std::string& term : terms) {
    if (!query.empty()) query += " OR";
    append_phrase(query, term);
  }
  return query;
}

}  // namespace lumevrin::commands
