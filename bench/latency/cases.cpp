/*
 * Builds the table of measured commands: each case joins a command name and a function that makes
 * its JSON arguments with raw SQL functions that serve as floor or reference on the same database.
 * make_cases first gathers ids and a name into one constant Material, which the lambdas hold by
 * shared pointer because they run after it has returned. Arguments and SQL alike depend on the
 * call number, so a given call picks the same records on unchanged data.
 */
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
#include "core/text_case.hpp"
#include "support/connection_peer.hpp"

namespace lumevrin::bench {
namespace {

// What the cases draw on: existing ids and a person whose name is searched for.
struct Material {
  std::vector<std::string> person_ids;
  std::vector<std::string> company_ids;
  std::string rare_name;
};

// Bytes of a UTF-8 character outside ASCII are 0x80 or higher; where char is signed they are
// negative and would pass the comparison without the cast.
bool is_ascii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ascii_lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Holds the database lock until it returns, since the raw handle is used throughout; make_cases
// has it released again before it builds any case.
Material gather(BenchApp& app) {
  auto db = app.db().lock();
  if (!db) throw std::runtime_error("db lock poisoned");
  sqlite3* handle = sqlite::ConnectionPeer::handle(**db);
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
    // The 12 bytes include the space between the names. The first match in id order wins, and
    // rare_name stays empty if no name qualifies.
    if (is_ascii(name) && name.size() >= 12) {
      material.rare_name = ascii_lower(name);
      break;
    }
  }
  return material;
}

// An id of the same form as the program's (36 characters), unique per call.
std::string floor_id(int call) {
  // The text is 8 + 4 + 4 + 4 + 12 characters and 4 hyphens, 36 in all, plus the terminator: call
  // 7 ends in 000000000007. The r is no hexadecimal digit, so the id cannot equal a real UUID.
  char id[40];
  std::snprintf(id, sizeof id, "f100r000-0000-4000-8000-%012d", call);
  return id;
}

floors::PersonValues person_values(const Material& material, int call) {
  const auto& persons = material.person_ids;
  const auto& companies = material.company_ids;
  // Widened before the multiplication, which could overflow an int. With 1000 persons, call 3
  // gives 23757, so the source, the manager and the secondary source are persons 758, 759 and 760:
  // three different ones.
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

// system_clock counts from the Unix epoch in UTC, so flooring to days gives the UTC date whatever
// the local time zone.
std::string utc_today() {
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()));
  return text;
}

std::string search_arguments(const std::string& query) { return nlohmann::json{{"query", query}}.dump(); }

using Read = std::size_t (*)(sqlite3*);

// `reference` is null where the list kept its statements.
Case listing(std::string name, Read floor, Read reference, double floor_target) {
  Case listed{.label = name,
              .command = name,
              .arguments = [](int) { return std::string("{}"); },
              .floor = [floor](sqlite3* db, int) { return floor(db); },
              .samples = 60,
              .floor_target = floor_target};
  // Left unset for a null pointer, as a lambda around it would look like a usable reference and
  // crash when called.
  if (reference) listed.reference = [reference](sqlite3* db, int) { return reference(db); };
  return listed;
}

// The i-th call searches the i-th query of the list, round and round; the reference runs the
// record-by-record statements of the same query.
Case searching(std::string label, std::vector<std::string> queries, bool latency_target) {
  // Both lambdas share this list and index it by the same call number, so they search the same
  // text: with 13 queries, call 15 takes index 2.
  auto mix = std::make_shared<const std::vector<std::string>>(std::move(queries));
  return Case{.label = std::move(label),
              .command = "global_search",
              .arguments = [mix](int call) { return search_arguments((*mix)[static_cast<std::size_t>(call) % mix->size()]); },
              .reference =
                  [mix](sqlite3* db, int call) {
                    // A typed wildcard is not escaped here: the query % becomes the pattern %%%,
                    // which matches any text.
                    const std::string& query = (*mix)[static_cast<std::size_t>(call) % mix->size()];
                    return reference::global_search(db, "%" + lower_case(query) + "%");
                  },
              .samples = 400,
              .latency_target = latency_target};
}

}  // namespace

std::vector<Case> make_cases(BenchApp& app) {
  auto material = std::make_shared<const Material>(gather(app));
  const std::string today = utc_today();
  const std::string now = "2025-01-01T00:00:00.000000000+00:00";
  std::vector<Case> cases;
  cases.push_back(listing("list_persons", floors::list_persons, reference::list_persons, 1.3));
  cases.push_back(listing("list_companies", floors::list_companies, nullptr, 1.5));
  cases.push_back(listing("list_actions", floors::list_actions, reference::list_actions, 2.0));
  cases.push_back(listing("list_projects", floors::list_projects, reference::list_projects, 1.5));
  cases.push_back(Case{
      .label = "get_person",
      .command = "get_person",
      .arguments = [material](int call) {
        // The floor below computes the same index, so both read the same person: with 1000
        // persons, call 2 gives 15838 and picks index 838.
        const auto& ids = material->person_ids;
        return nlohmann::json{{"id", ids[static_cast<std::size_t>(call) * 7919 % ids.size()]}}.dump();
      },
      .floor = [material](sqlite3* db, int call) {
        const auto& ids = material->person_ids;
        return floors::get_person(db, ids[static_cast<std::size_t>(call) * 7919 % ids.size()]);
      },
      .samples = 500,
      .floor_target = 1.5});
  cases.push_back(Case{.label = "dashboard_stats",
                       .command = "dashboard_stats",
                       .arguments = [](int) { return std::string("{}"); },
                       .floor = [today](sqlite3* db, int) { return floors::dashboard_stats(db, today); },
                       .reference = [today](sqlite3* db, int) { return reference::dashboard_stats(db, today); },
                       .samples = 60,
                       .reference_target = 0.2});
  // What a user types: rare and common names, one, two and more letters, wildcards, accented
  // letters in either case, a name that is nobody's.
  cases.push_back(searching("global_search mix (13 queries)",
                         {material->rare_name, "mar", "a", "é", "ma", "él", "élo", "ÉLODIE", "dupont", "%", "_",
                          "Frédéric Mor", "zzqxw"},
                         true));
  cases.push_back(searching("global_search common 'mar'", {"mar"}, false));
  cases.push_back(searching("global_search rare '" + material->rare_name + "'", {material->rare_name}, false));
  // Two letters that nothing holds: the index's trigrams answer it without reading a row.
  cases.push_back(searching("global_search short, no match 'qz'", {"qz"}, false));
  // Writes come last: they change what the reads above would see.
  cases.push_back(Case{
      .label = "create_person",
      .command = "create_person",
      .arguments = [material](int call) {
        // The input is already serialised JSON and is spliced in as it is. The command takes the
        // even numbers and the floor the odd ones: call 5 writes Benchmark 10 here and Benchmark
        // 11 below.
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
        // With 1000 persons, call 1 updates index 458 by the command (2 * 104729) and 187 by the
        // floor (3 * 104729). Two multipliers less than the persons' count apart meet on one
        // person only if that count is a multiple of 104729, which is prime.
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
