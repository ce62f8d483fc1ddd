#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumevrin::commands {

// The search's one rule for letter case, used on the query and on every searched text: full
// Unicode lower-casing (ASCII text takes a shortcut to the same result).
std::string fold_for_search(std::string_view text);

// SQLite's LIKE over folded texts: % stands for any run of characters, _ for one character,
// every other character for itself; no escape character.
bool like_matches(std::string_view folded_text, std::string_view folded_pattern);

// The full-text query that every text matching "%" + `folded_query` + "%" also matches in the
// trigram index: each run of three or more literal characters as a phrase. Empty when the
// query has no such run, so the index cannot narrow the search.
//
// The index folds letter case with SQLite's own table, which knows fewer letters than the
// program's rule. A character whose capital that table would fold differently ends a run, so a
// phrase never asks the index for a folding it does not hold.
std::string index_query(std::string_view folded_query);

// For a query without such a run: its longest run of literal characters (one or two), which
// begins a trigram of every text that holds it (the index ends each text with two U+0001).
// Empty when the query has no literal character the index folds like the program.
std::string short_run(std::string_view folded_query);

// The full-text query of the rows holding any of `terms` (each a trigram of the index).
std::string any_term_query(const std::vector<std::string>& terms);

// Whether the index keeps `code_point` of a lower-cased text as it is (its folding changes
// no character that Unicode case folding keeps).
bool index_stores_as_is(char32_t code_point);

// Whether the index's folding agrees with the program's for every letter that lower-cases to
// `code_point` (see index_query).
bool index_folds_like_the_program(char32_t code_point);

}  // namespace lumevrin::commands
