#include "latency/cases.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "latency/floors.hpp"
#include "latency/raw_statement.hpp"

namespace lumevrin::bench {
namespace {

// What the cases draw on: existing ids and a person whose name is searched for.
struct Material {
  std::vector<std::string> person_ids;
  std::vector<std::string> company_ids;
  std::string rare_name;
};

bool is_ascii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ascii_lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

Material gather(BenchApp& app) {
  auto db = app.db().lock();
  if (!db) throw std::runtime_error("db lock poisoned");
  sqlite3* handle = (*db)->handle();
  Material material;
  {
    RawStatement rows(handle, "SELECT id FROM persons ORDER BY id");
    while (rows.step()) material.person_ids.push_back(rows.text(0));
  }
  {
    RawStatement rows(handle, "SELECT id FROM companies ORDER BY id");
    while (rows.step()) material.company_ids.push_back(rows.text(0));
  }
  if (material.person_ids.size() < 1000) throw std::runtime_error("the database holds too few persons");
  // Someone the user looks up by full name: a handful of persons share it.
  RawStatement names(handle, "SELECT first_name || ' ' || last_name FROM persons ORDER BY id");
  while (names.step()) {
    std::string name = names.text(0);
    if (is_ascii(name) && name.size() >= 12) {
      material.rare_name = ascii_lower(name);
      break;
    }
  }
  return material;
}

// An id of the same form as the program's (36 characters), unique per call.
std::string floor_id(int call) {
  char id[40];
  std::snprintf(id, sizeof id, "f100r000-0000-4000-8000-%012d", call);
  return id;
}

floors::PersonValues person_values(const Material& material, int call) {
  const auto& persons = material.person_ids;
  const auto& companies = material.company_ids;
  const auto at = static_cast<std::size_t>(call) * 7919;
  floors::PersonValues values;
  values.first_name = "Camille";
  values.last_name = "Benchmark " + std::to_string(call);
  values.department = "Ventes";
  values.role = "Directrice commerciale";
  values.mobile_phone = "+33 6 12 34 56 78";
  values.professional_email = "camille.benchmark@example.fr";
  values.other_emails = {"camille@example.org", "c.benchmark@example.net"};
  values.additional_information = "<p>Rencontrée au <strong>salon</strong> de Lyon.</p>";
  values.circle_of_relation = 2;
  values.birthday = "1984-05-17";
  values.current_company_id = companies[at % companies.size()];
  values.primary_source_id = persons[(at + 1) % persons.size()];
  values.direct_manager_id = persons[(at + 2) % persons.size()];
  values.secondary_source_ids = {persons[(at + 3) % persons.size()]};
  return values;
}

std::string utc_today() {
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()));
  return text;
}

std::string search_arguments(const std::string& query) { return nlohmann::json{{"query", query}}.dump(); }

Case listing(std::string name, std::size_t (*floor)(sqlite3*)) {
  return Case{.label = name,
              .command = name,
              .arguments = [](int) { return std::string("{}"); },
              .floor = [floor](sqlite3* db, int) { return floor(db); },
              .samples = 60,
              .ratio_target = true};
}

Case search(std::string label, std::string query) {
  // The terms are ASCII, so lower-casing them by ASCII rules gives the command's pattern.
  const std::string pattern = "%" + ascii_lower(query) + "%";
  return Case{.label = std::move(label),
              .command = "global_search",
              .arguments = [query](int) { return search_arguments(query); },
              .floor = [pattern](sqlite3* db, int) { return floors::global_search(db, pattern); },
              .samples = 200,
              .ratio_target = true};
}

}  // namespace

std::vector<Case> make_cases(BenchApp& app) {
  auto material = std::make_shared<const Material>(gather(app));
  const std::string today = utc_today();
  const std::string now = "2025-01-01T00:00:00.000000000+00:00";
  std::vector<Case> cases;
  cases.push_back(listing("list_persons", floors::list_persons));
  cases.push_back(listing("list_companies", floors::list_companies));
  cases.push_back(listing("list_actions", floors::list_actions));
  cases.push_back(listing("list_projects", floors::list_projects));
  cases.push_back(Case{
      .label = "get_person",
      .command = "get_person",
      .arguments = [material](int call) {
        const auto& ids = material->person_ids;
        return nlohmann::json{{"id", ids[static_cast<std::size_t>(call) * 7919 % ids.size()]}}.dump();
      },
      .floor = [material](sqlite3* db, int call) {
        const auto& ids = material->person_ids;
        return floors::get_person(db, ids[static_cast<std::size_t>(call) * 7919 % ids.size()]);
      },
      .samples = 500,
      .ratio_target = true});
  cases.push_back(Case{.label = "dashboard_stats",
                       .command = "dashboard_stats",
                       .arguments = [](int) { return std::string("{}"); },
                       .floor = [today](sqlite3* db, int) { return floors::dashboard_stats(db, today); },
                       .samples = 60});
  cases.push_back(search("global_search common 'mar'", "mar"));
  cases.push_back(search("global_search rare '" + material->rare_name + "'", material->rare_name));
  // Writes come last: they change what the reads above would see.
  cases.push_back(Case{
      .label = "create_person",
      .command = "create_person",
      .arguments = [material](int call) {
        return "{\"input\":" + floors::person_input_json(person_values(*material, 2 * call)) + "}";
      },
      .floor = [material, now](sqlite3* db, int call) {
        return floors::create_person(db, floor_id(call), person_values(*material, 2 * call + 1), now);
      },
      .samples = 200});
  // Each call updates a person of its own, alternately by the command and by the floor.
  cases.push_back(Case{
      .label = "update_person",
      .command = "update_person",
      .arguments = [material](int call) {
        const auto& ids = material->person_ids;
        return nlohmann::json{{"id", ids[static_cast<std::size_t>(2 * call) * 104729 % ids.size()]},
                              {"input", nlohmann::json::parse(floors::person_input_json(person_values(*material, 2 * call)))}}
            .dump();
      },
      .floor = [material, now](sqlite3* db, int call) {
        const auto& ids = material->person_ids;
        return floors::update_person(db, ids[static_cast<std::size_t>(2 * call + 1) * 104729 % ids.size()],
                                     person_values(*material, 2 * call + 1), now);
      },
      .samples = 200});
  return cases;
}

}  // namespace lumevrin::bench
