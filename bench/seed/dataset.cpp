/*
 * Builds benchmark databases by calling the application's own commands, and reuses finished ones
 * from a cache folder. Records are created in the order tags, companies, projects, persons,
 * actions, because later ones refer to the ids returned for earlier ones. All random choices come
 * from one source seeded by size and kind, so adding, removing or moving a draw changes what
 * follows it. Such a change calls for a new generator version, or folders of the old content would
 * still be found.
 */
#include "seed/dataset.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "seed/random_source.hpp"
#include "seed/record_inputs.hpp"
#include "seed/vocabulary.hpp"
#include "support/bench_app.hpp"

namespace lumevrin::bench {
namespace {

// Bump when the generator changes, so cached databases of an older shape are not reused.
constexpr int kGeneratorVersion = 1;

using std::chrono::sys_seconds;

// Calls a command and answers its parsed result; a failure ends the seeding.
nlohmann::json call_ok(BenchApp& app, std::string_view name, const nlohmann::json& arguments) {
  Reply reply = app.call(name, arguments.dump());
  if (!reply) throw std::runtime_error(std::string(name) + " failed: " + reply.error());
  return nlohmann::json::parse(*reply);
}

// Wraps the record under "input", as the create commands expect, and keeps only the id from the
// reply, which later records use as a link.
std::string created_id(BenchApp& app, std::string_view name, nlohmann::json input) {
  return call_ok(app, name, {{"input", std::move(input)}})["id"].get<std::string>();
}

// Draws with repetition and then removes duplicates, so the result can be shorter than `low`: two
// draws that both hit the same id leave one. An empty pool gives an empty list without consuming a
// random number.
std::vector<std::string> some_of(RandomSource& random, const std::vector<std::string>& ids, std::int64_t low,
                                 std::int64_t high) {
  std::vector<std::string> chosen;
  if (ids.empty()) return chosen;
  for (auto count = random.between(low, high); count > 0; --count) chosen.push_back(random.pick(ids));
  std::sort(chosen.begin(), chosen.end());
  // std::unique drops only neighbouring duplicates, which is why the ids are sorted first.
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  return chosen;
}

class Progress {
 public:
  Progress(std::ostream& out, std::string_view what, int total) : out_(out), what_(what), total_(total) {}
  void step(int done) {
    // Reports about ten times per kind: with a total of 1,000, at every 100th record. Totals below
    // ten stay silent, as total / 10 would be 0 and the remainder undefined.
    if (total_ >= 10 && done % (total_ / 10) == 0) {
      out_ << "  " << what_ << ": " << done << "/" << total_ << "\n" << std::flush;
    }
  }

 private:
  std::ostream& out_;
  std::string_view what_;
  int total_;
};

void add_note(BenchApp& app, RandomSource& random, std::string_view entity_type, const std::string& entity_id) {
  call_ok(app, "upsert_note",
          {{"input",
            {{"entityType", entity_type},
             {"entityId", entity_id},
             {"content", inputs::rich_text(random, static_cast<int>(random.between(2, 5)))}}}});
}

}  // namespace

std::optional<DatasetKind> dataset_kind(std::string_view name) {
  if (name == "network") return DatasetKind::network;
  if (name == "overdue") return DatasetKind::overdue;
  return std::nullopt;
}

std::string_view dataset_name(DatasetKind kind) { return kind == DatasetKind::overdue ? "overdue" : "network"; }

DatasetShape shape_for(int persons, DatasetKind kind) {
  // The minimum of one matters for small sizes: 15 persons would give 15 / 20 = 0 projects by
  // integer division. The person loop also needs at least one company to choose from.
  DatasetShape shape{.kind = kind,
                     .persons = persons, .companies = std::max(1, persons / 10), .projects = std::max(1, persons / 20)};
  if (kind == DatasetKind::overdue) {
    // Half of the actions behind, 78 % of those open: 35,000 overdue actions at 30,000 persons.
    shape.actions = persons * 3;
    // Together the two parts span 1,095 days, three years of 365 days.
    shape.days_behind = 548;
    shape.days_ahead = 547;
    shape.past_done_share = 0.22;
  } else {
    // Four and a half years behind today, half a year of plans ahead.
    shape.actions = persons * 2;
    // This is 1,643 days, which with the 182 ahead makes 1,825, five years of 365 days.
    shape.days_behind = 4 * 365 + 183;
    shape.days_ahead = 182;
    shape.past_done_share = 0.96;
  }
  return shape;
}

// The function-level try turns an exception from any command call into the returned error. Records
// written before the failure remain, so the caller has to discard the database.
Status seed_database(BenchApp& app, const DatasetShape& shape, std::ostream& progress) try {
  // The network keeps the seed it always had, so its cached databases stay what they were.
  const std::uint64_t kind_seed = shape.kind == DatasetKind::network ? 0 : 0x0d0e'0000'0000ULL;
  // The number of persons is part of the seed, so each size gets a sequence of its own, and the
  // same size and kind repeat theirs.
  RandomSource random(0x5eed'0000ULL + static_cast<std::uint64_t>(shape.persons) + kind_seed);

  std::vector<std::string> tag_ids;
  for (std::size_t i = 0; i < vocabulary::tag_names().size(); ++i) {
    tag_ids.push_back(call_ok(app, "create_tag",
                              {{"input",
                                {{"name", vocabulary::tag_names()[i]},
                                 {"color", vocabulary::tag_colors()[i % vocabulary::tag_colors().size()]}}}})["id"]
                          .get<std::string>());
  }

  std::vector<std::string> company_ids;
  std::vector<std::string> company_domains;
  Progress companies(progress, "companies", shape.companies);
  for (int i = 0; i < shape.companies; ++i) {
    const auto identity = inputs::company_identity(random, i);
    std::optional<std::string> parent;
    // Only companies already created can be a parent, so the link always resolves and the
    // hierarchy cannot form a cycle.
    if (!company_ids.empty() && random.chance(0.1)) parent = random.pick(company_ids);
    const std::string id = created_id(app, "create_company", inputs::company(random, identity, parent));
    company_ids.push_back(id);
    company_domains.push_back(identity.domain);
    if (random.chance(0.4)) call_ok(app, "set_company_tags", {{"companyId", id}, {"tagIds", some_of(random, tag_ids, 1, 2)}});
    if (random.chance(0.2)) add_note(app, random, "company", id);
    companies.step(i + 1);
  }

  // Projects are made from their side: each names the companies it is run with.
  Progress projects(progress, "projects", shape.projects);
  for (int i = 0; i < shape.projects; ++i) {
    const std::string id = created_id(app, "create_project", inputs::project(random, some_of(random, company_ids, 1, 3)));
    if (random.chance(0.3)) add_note(app, random, "project", id);
    projects.step(i + 1);
  }

  std::vector<std::string> person_ids;
  // Runs parallel to the company ids: entry i lists the persons already employed by company i,
  // from whom managers are picked.
  std::vector<std::vector<std::string>> staff(company_ids.size());
  Progress persons(progress, "persons", shape.persons);
  for (int i = 0; i < shape.persons; ++i) {
    inputs::PersonLinks links;
    std::size_t company = 0;
    if (random.chance(0.85)) {
      company = static_cast<std::size_t>(random.between(0, static_cast<std::int64_t>(company_ids.size()) - 1));
      links.company_id = company_ids[company];
      links.company_domain = company_domains[company];
      // A manager is an earlier person of the same company. The first employee therefore has none,
      // and the management chain has no loops.
      if (!staff[company].empty() && random.chance(0.4)) links.direct_manager_id = random.pick(staff[company]);
    }
    if (!person_ids.empty() && random.chance(0.3)) links.primary_source_id = random.pick(person_ids);
    if (random.chance(0.1)) links.secondary_source_ids = some_of(random, person_ids, 1, 2);
    const std::string id = created_id(app, "create_person", inputs::person(random, links));
    person_ids.push_back(id);
    // The test is on the link and not on the index, which stays 0 for a person without a company
    // and would put them on the first company's staff. Adding the person after creation also keeps
    // them from being their own manager.
    if (links.company_id) staff[company].push_back(id);
    if (random.chance(0.55)) call_ok(app, "set_person_tags", {{"personId", id}, {"tagIds", some_of(random, tag_ids, 1, 3)}});
    if (random.chance(0.1)) add_note(app, random, "person", id);
    persons.step(i + 1);
  }

  // Action dates hang on the day of seeding, so the same seed run on another day yields shifted
  // dates.
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const auto first_day = std::chrono::floor<std::chrono::days>(now) - std::chrono::days(shape.days_behind);
  const std::int64_t span_days = shape.days_behind + shape.days_ahead;
  Progress actions(progress, "actions", shape.actions);
  for (int i = 0; i < shape.actions; ++i) {
    // Picks a day, an hour and a quarter of an hour, all in UTC, with 18:45 as the latest time.
    // For the network the offset runs from 0 to 1,824: offset 1,643 is the day of seeding, and the
    // last possible day is 181 days after it.
    const sys_seconds scheduled = first_day + std::chrono::days(random.between(0, span_days - 1)) +
                                  std::chrono::hours(random.between(8, 18)) +
                                  std::chrono::minutes(15 * random.between(0, 3));
    // Three in four actions ask for one person, the others for two or three. The number is passed
    // as both bounds below, so that many draws are made, though duplicates may still leave fewer
    // recipients.
    const std::int64_t recipients = random.chance(0.75) ? 1 : random.between(2, 3);
    const std::string id = created_id(app, "create_action",
                                      inputs::action(random, scheduled, now, shape.past_done_share,
                                                     some_of(random, person_ids, recipients, recipients)));
    if (random.chance(0.15)) add_note(app, random, "action", id);
    actions.step(i + 1);
  }
  return {};
} catch (const std::exception& error) {
  return std::unexpected(AppError::other(error.what()));
}

Result<std::filesystem::path> cached_dataset(const std::filesystem::path& cache_root, int persons,
                                             std::ostream& progress, DatasetKind kind) {
  // The network kind adds nothing to the name: 10,000 persons give "persons-10000-v1", and the
  // overdue kind gives "persons-10000-overdue-v1".
  const std::string kind_part = kind == DatasetKind::network ? "" : "-" + std::string(dataset_name(kind));
  const std::string name =
      "persons-" + std::to_string(persons) + kind_part + "-v" + std::to_string(kGeneratorVersion);
  const std::filesystem::path ready = cache_root / name;
  // The marker file decides whether a folder is reused. It is written last, so a folder without it
  // counts as unfinished and is built again.
  if (std::filesystem::exists(ready / "complete")) return ready;

  const std::filesystem::path partial = cache_root / (name + ".partial");
  std::error_code ignored;
  std::filesystem::remove_all(partial, ignored);
  // An unfinished target has to go as well, because the rename below cannot replace a folder that
  // has content.
  std::filesystem::remove_all(ready, ignored);
  std::filesystem::create_directories(partial);
  const DatasetShape shape = shape_for(persons, kind);
  progress << "seeding " << persons << " persons, " << shape.companies << " companies, " << shape.projects
           << " projects, " << shape.actions << " actions into " << ready << "\n";
  const auto started = std::chrono::steady_clock::now();
  {
    // This block destroys the application before the rename, so its folder is not moved while the
    // application still exists.
    BenchApp app(partial);
    if (auto opened = app.open(); !opened) return std::unexpected(opened.error());
    {
      // Only the seeding skips the disk flush of every commit; the benchmark runs with the
      // program's own settings on a fresh connection.
      auto db = app.db().lock();
      if (!db) return std::unexpected(AppError::other("db lock poisoned"));
      (void)(*db)->execute_batch("PRAGMA synchronous = OFF");
    }
    if (auto seeded = seed_database(app, shape, progress); !seeded) return std::unexpected(seeded.error());
  }
  // The folder takes its final name only after seeding has succeeded; a failed run returns earlier
  // and leaves the partial folder, which the next run removes.
  std::filesystem::rename(partial, ready);
  std::ofstream(ready / "complete") << "seeded\n";
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  progress << "seeded " << persons << " persons in " << seconds << " s\n";
  return ready;
}

}  // namespace lumevrin::bench
