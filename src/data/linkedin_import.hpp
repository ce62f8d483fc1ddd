#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/app_error.hpp"
#include "core/app_state.hpp"
#include "models/json_writer.hpp"

namespace lumevrin::data {

// The answer of the LinkedIn import; total = created + updated + skipped.
struct LinkedInImportResult {
  std::uint64_t total = 0;    // records after the header row
  std::uint64_t created = 0;  // persons inserted
  std::uint64_t updated = 0;  // stored persons matched and completed
  std::uint64_t skipped = 0;  // records with neither name
  std::uint64_t companies_created = 0;
};

void write_json(models::JsonWriter& writer, const LinkedInImportResult& result);
std::string to_json(const LinkedInImportResult& result);

// Replaces the sixteen lower-case accented letters of French (à â ä ç è é ê ë î ï ñ ô ö ù û ü)
// by their plain letters; every other character, capitals included, stays.
std::string fold_accents(std::string_view text);
// The key two company names share when they name the same company: folded, then lower-cased,
// in that order, so "É" becomes "é" and stays apart from "e". Not trimmed.
std::string company_key(std::string_view name);

// Reads a LinkedIn connections export: creates the persons it does not know, completes those it
// finds (by e-mail, else by both names), creates the companies they work for. One transaction:
// any failure leaves the database as it was.
Result<LinkedInImportResult> import_linkedin_csv(AppState& state, const std::string& path);

}  // namespace lumevrin::data
