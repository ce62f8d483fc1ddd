/*
 * Checks the matching and folding behind text search, partly against fixed strings and partly
 * against what SQLite itself does. The two exhaustive tests collect characters by their ICU
 * properties, index them in an in-memory FTS5 trigram table, and compare the terms read back with
 * the answers of the program's predicates. Their outcome therefore depends on the Unicode tables
 * of both the SQLite and the ICU that are linked in.
 */
#include "commands/search_text.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <map>
#include <set>

#include "core/sqlite/connection.hpp"
#include "core/text_case.hpp"

namespace lumevrin::commands {
namespace {

// An underscore takes one character, not one byte: é is two bytes in UTF-8, yet "%_lodie%" matches
// "élodie" and "%__lodie%" does not. "aaab" against "%aab%" needs a second try from the next
// letter after the first one fails.
TEST(SearchText, LikeFollowsSqlitesWildcards) {
  const struct {
    const char* text;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"élodie martin", "%lodie m%", true}, {"élodie", "%_lodie%", true},  {"élodie", "%__lodie%", false},
      {"abc", "%", true},                   {"", "%%", true},              {"", "%_%", false},
      {"a b", "%_%", true},                 {"zola", "%a_m%", false},      {"zed arm", "%a_m%", true},
      {"mississippi", "%ss%pi%", true},     {"mississippi", "%sip%s%", false}, {"100 %", "%100%%", true},
      {"ab", "%abc%", false},               {"aaab", "%aab%", true},       {"日本語", "%本_%", true},
  };
  for (const auto& c : cases) EXPECT_EQ(like_matches(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
}

TEST(SearchText, FoldsByUnicodeRules) {
  EXPECT_EQ(fold_for_search("ÉLODIE Martin"), "élodie martin");
  // The last Σ becomes ς and the others σ, so the text has to be lowered as a whole; lowering one
  // character at a time would lose the word ending.
  EXPECT_EQ(fold_for_search("ΟΔΥΣΣΕΥΣ"), "οδυσσευς");
  EXPECT_EQ(fold_for_search("MIX of ASCII"), "mix of ascii");
}

TEST(SearchText, IndexQueryHoldsTheRunsOfThreeOrMore) {
  EXPECT_EQ(index_query("élodie"), "\"élodie\"");
  // The wildcards split this into "ma", "rtin" and "du", and a trigram index can answer only for
  // three characters or more.
  EXPECT_EQ(index_query("ma%rtin_du"), "\"rtin\"");
  EXPECT_EQ(index_query("ab"), "");
  // Inside a quoted FTS5 string a quote is written twice.
  EXPECT_EQ(index_query("a\"bc"), "\"a\"\"bc\"");
  // Georgian small letters: the index does not fold their capitals.
  EXPECT_EQ(index_query("აბგ"), "");
}

// What SQLite's trigram tokenizer makes of each character, read back through fts5vocab.
std::map<UChar32, std::string> index_folding(const std::set<UChar32>& characters) {
  auto db = sqlite::Connection::open(":memory:");
  EXPECT_TRUE(db->execute_batch("CREATE VIRTUAL TABLE t USING fts5(a, tokenize='trigram');"
                                "CREATE VIRTUAL TABLE v USING fts5vocab(t, 'instance');")
                  .has_value());
  // The rowid is the code point itself, so the vocabulary's doc column tells which character a
  // term came from.
  for (const UChar32 c : characters) {
    std::string tripled;
    // The tokenizer makes terms of three characters, so one character repeated three times yields
    // a single term. The folded values stay tripled too.
    icu::UnicodeString(c).append(c).append(c).toUTF8String(tripled);
    EXPECT_TRUE(db->execute("INSERT INTO t (rowid, a) VALUES (?1, ?2)", static_cast<int64_t>(c), tripled));
  }
  std::map<UChar32, std::string> folded;
  auto rows = db->prepare("SELECT doc, term FROM v");
  while (*rows->step()) folded[static_cast<UChar32>(*rows->int64(0))] = *rows->text(1);
  return folded;
}

// Every character whose lower case the index would miss must end a run of the index query.
TEST(SearchText, TheIndexIsAskedOnlyForFoldingsItHolds) {
  std::vector<std::pair<UChar32, icu::UnicodeString>> lowered;
  std::set<UChar32> characters;
  for (UChar32 c = 0x80; c <= 0x10FFFF; ++c) {
    if (!u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_LOWERCASED)) continue;
    std::string utf8;
    icu::UnicodeString(c).toUTF8String(utf8);
    const icu::UnicodeString lower = icu::UnicodeString::fromUTF8(lower_case(utf8));
    lowered.emplace_back(c, lower);
    characters.insert(c);
    // The lowered characters are indexed as well, since the lookups below use at(), which throws
    // on a missing key. Stepping by code point keeps surrogate pairs together.
    for (int32_t i = 0; i < lower.length(); i = lower.moveIndex32(i, 1)) characters.insert(lower.char32At(i));
  }
  const auto folded = index_folding(characters);
  for (const auto& [capital, lower] : lowered) {
    // The index triggers store the capital I with dot as i.
    const UChar32 stored = capital == 0x130 ? U'i' : capital;
    const bool one_character = lower.countChar32() == 1;
    // When the capital and its lower case give the same term, a lowered query finds either, and
    // nothing more is required.
    if (one_character && folded.at(stored) == folded.at(lower.char32At(0))) continue;
    for (int32_t i = 0; i < lower.length(); i = lower.moveIndex32(i, 1)) {
      const UChar32 c = lower.char32At(i);
      if (capital == 0x130 && c == U'i') continue;
      EXPECT_FALSE(index_folds_like_the_program(static_cast<char32_t>(c)))
          << std::hex << "U+" << c << ", lower case of U+" << capital;
    }
  }
}

// A letter or pair looked up among the trigrams by its bytes must be stored by the index as it
// is.
TEST(SearchText, ShortRunsHoldOnlyCharactersTheIndexStoresAsTheyAre) {
  std::set<UChar32> characters;
  for (UChar32 c = 0x80; c <= 0x10FFFF; ++c) {
    if (u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEMAPPED) || u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEFOLDED)) {
      characters.insert(c);
    }
  }
  const auto folded = index_folding(characters);
  for (const UChar32 c : characters) {
    // The check runs one way: a character the predicate refuses may still be stored unchanged.
    if (!index_stores_as_is(static_cast<char32_t>(c))) continue;
    std::string tripled;
    icu::UnicodeString(c).append(c).append(c).toUTF8String(tripled);
    EXPECT_EQ(folded.at(c), tripled) << std::hex << "U+" << c;
  }
  EXPECT_EQ(short_run("ς"), "");
  EXPECT_EQ(short_run("ab"), "ab");
  // Of the runs "a" and "bc" the longer is taken. Below, ς ends a run, and three letters are too
  // long for a short one.
  EXPECT_EQ(short_run("a%bc"), "bc");
  EXPECT_EQ(short_run("xς"), "x");
  EXPECT_EQ(short_run("abc"), "");
}

}  // namespace
}  // namespace lumevrin::commands
