#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "seed/random_source.hpp"

// The argument objects of the create commands, made up the way a user fills the forms.
namespace lumevrin::bench::inputs {

struct CompanyContext {
  std::string name;
  std::string domain;
};

CompanyContext company_identity(RandomSource& random, int index);
nlohmann::json company(RandomSource& random, const CompanyContext& identity,
                       const std::optional<std::string>& parent_company_id);

nlohmann::json project(RandomSource& random, std::vector<std::string> company_ids);

struct PersonLinks {
  std::optional<std::string> company_id;
  std::optional<std::string> company_domain;
  std::optional<std::string> primary_source_id;
  std::optional<std::string> direct_manager_id;
  std::vector<std::string> secondary_source_ids;
};

nlohmann::json person(RandomSource& random, const PersonLinks& links);

// An action at `scheduled` with the given recipients; a past one is done at the odds given.
nlohmann::json action(RandomSource& random, std::chrono::sys_seconds scheduled, std::chrono::sys_seconds now,
                      double past_done_share, std::vector<std::string> to_person_ids);

// A few paragraphs and a list, as the rich-text editor writes them.
std::string rich_text(RandomSource& random, int sentences);

// An RFC 3339 date-time, mostly in UTC, sometimes with the offset of Paris.
std::string timestamp_text(RandomSource& random, std::chrono::sys_seconds instant);

}  // namespace lumevrin::bench::inputs
