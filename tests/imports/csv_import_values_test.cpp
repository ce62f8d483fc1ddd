/*
 * Runs tables of cells and expected results through the functions that turn CSV cells into values
 * and company names into match keys. The parsers answer nullopt for a cell that counts as empty
 * but treat unreadable text differently: the integer parser gives nullopt, the date parser hands
 * the text back. company_key folds accents before it lower-cases, and the Éclair expectation holds
 * just for that order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/csv_import_values.hpp"
#include "data/linkedin_import.hpp"

namespace lumevrin {
namespace {

using std::nullopt;

TEST(CsvImportValues, ParseOptionalInt) {
  // The two 64-bit limits parse, and one past the maximum gives nullopt instead of wrapping. One
  // leading sign is accepted, so +3 is 3 while +-3 is refused.
  const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
      {"3", 3},
      {"+3", 3},
      {" -12 ", -12},
      {"007", 7},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", nullopt},
      {"", nullopt},
      {"-", nullopt},
      {"\u2014", nullopt},
      {"+", nullopt},
      {"+-3", nullopt},
      {"--3", nullopt},
      {"3.5", nullopt},
      {"1 000", nullopt},
      {"12a", nullopt},
      {"high", nullopt},
  };
  for (const auto& [cell, expected] : cases) EXPECT_EQ(data::parse_optional_int(cell), expected) << cell;
}

TEST(CsvImportValues, ParseOptionalDate) {
  // Slashed cells are read as day, month and rest, even when the day is out of range: 2024/03/05
  // gives day 2024, month 03 and year 05, hence 05-03-2024. The split stops after two slashes, so
  // 1/2/3/4 keeps 3/4 as its year.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"25/12/2024", "2024-12-25"},
      {"5/3/2024", "2024-03-05"},
      {"05-03-2024", "2024-03-05"},
      {"2024-03-05", "2024-03-05"},
      {"2024/03/05", "05-03-2024"},
      {"5-3-2024", "5-3-2024"},
      {"25/12/2024 10:30", "2024-12-25"},
      {"25-12-2024 10:30", "2024-12-25"},
      {" 1 / 2 / 2024 ", "2024-02-01"},
      {"1/2/3/4", "3/4-02-01"},
      {"soon", "soon"},
      {"2024-3-5", "2024-3-5"},
      {"", nullopt},
      {" - ", nullopt},
      {"\u2014", nullopt},
  };
  for (const auto& [cell, expected] : cases) EXPECT_EQ(data::parse_optional_date(cell), expected) << cell;
}

TEST(CsvImportValues, EmptyCells) {
  for (const char* cell : {"", "  ", "-", " - ", "\u2014", "\t\u2014 "}) EXPECT_TRUE(data::is_empty_cell(cell)) << cell;
  for (const char* cell : {"--", "\u2013", "x", "0"}) EXPECT_FALSE(data::is_empty_cell(cell)) << cell;
}

TEST(CsvImportValues, LowerCaseMapsAllOfUnicode) {
  EXPECT_EQ(data::lower_case("TERMINÉ"), "terminé");
  EXPECT_EQ(data::lower_case("EN COURS"), "en cours");
  EXPECT_EQ(data::lower_case("ΟΔΟΣ"), "οδος");  // the final sigma takes its final form
  // The result can be longer than the input: two bytes of UTF-8 become three here.
  EXPECT_EQ(data::lower_case("İ"), "i\u0307");
}

TEST(CompanyKey, FoldsSixteenLettersThenLowerCases) {
  EXPECT_EQ(data::fold_accents("àâäçèéêëîïñôöùûü"), "aaaceeeeiinoouuu");
  EXPECT_EQ(data::fold_accents("áãåìíòóõøúýÿæœÉÀ"), "áãåìíòóõøúýÿæœÉÀ");
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"Forêt Verte", "foret verte"},
      {"foret verte", "foret verte"},
      {"Éclair", "éclair"},  // a capital is lower-cased after the fold, so its accent stays
      {" Café Noël ", " cafe noel "},
  };
  for (const auto& [name, key] : keys) EXPECT_EQ(data::company_key(name), key) << name;
}

}  // namespace
}  // namespace lumevrin
