// The four CSV imports, each of a file of new records, into a database that already holds many
// records of every kind and into an empty one: the import's time must not depend on what the
// database holds. The held records are written in one statement per kind; the imports go
// through the dispatch, as the page calls them. The floor inserts the persons' file alone, into
// both kinds of database.
//
//   lumevrin_csv_import_bench [rows] [held] [command]   (20000, 15000 and all four by default)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/bench_app.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ImportCase {
  const char* command;
  const char* header;
  std::string (*record)(int row);
};

// Undated actions take the import day: the held actions share it, as a second import of the
// same day's list would. The names an action or a project links to are nobody's, so both
// databases get the same writes, and each name is looked up in both orders before it is dropped.
const ImportCase kCases[] = {
    {"import_persons_csv", "first,last", [](int row) { return "U" + std::to_string(row) + ",V" + std::to_string(row); }},
    {"import_companies_csv", "name", [](int row) { return "Company U" + std::to_string(row); }},
    {"import_actions_csv", "id,title,status,x,recipients",
     [](int row) {
       const std::string n = std::to_string(row);
       return n + ",Action U" + n + ",,,Nobody" + n + " Here" + n;
     }},
    {"import_projects_csv", "name,status,description,companies",
     [](int row) { return "Project U" + std::to_string(row) + ",,,Company nobody" + std::to_string(row); }},
};

std::string held_records_sql(int held) {
  const std::string numbers =
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + std::to_string(held) + ") ";
  return "BEGIN;" + numbers +
         "INSERT INTO persons (id, first_name, last_name, other_emails, created_at, updated_at) "
         "SELECT 'held-person-' || i, 'P' || i, 'Q' || i, '[]', 't', 't' FROM n;" +
         numbers +
         "INSERT INTO companies (id, name, created_at, updated_at) "
         "SELECT 'held-company-' || i, 'Held company ' || i, 't', 't' FROM n;" +
         numbers +
         "INSERT INTO actions (id, title, scheduled_date, created_at, updated_at) "
         "SELECT 'held-action-' || i, 'Held action ' || i, date('now'), 't', 't' FROM n;" +
         numbers +
         "INSERT INTO projects (id, name, created_at, updated_at) "
         "SELECT 'held-project-' || i, 'Held project ' || i, 't', 't' FROM n;"
         "COMMIT;";
}

// Seconds for one import of `rows` records into a new database holding `held` records of each
// kind; exits on failure or when a record was not imported.
double import_seconds(const fs::path& folder, const ImportCase& kind, int rows, int held) {
  const fs::path file = folder / "import.csv";
  fs::create_directories(folder);
  {
    std::ofstream out(file, std::ios::binary);
    out << kind.header << "\n";
    for (int row = 0; row < rows; ++row) out << kind.record(row) << "\n";
  }
  lumevrin::bench::BenchApp app(folder / "config");
  if (!app.open()) std::exit(1);
  if (held > 0) {
    auto db = app.db().lock();
    if (!db || !(*db)->execute_batch(held_records_sql(held))) std::exit(1);
  }
  const std::string arguments = nlohmann::json{{"csvPath", file.string()}}.dump();
  const auto start = Clock::now();
  auto reply = app.call(kind.command, arguments);
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  if (!reply || nlohmann::json::parse(*reply)["imported"] != rows) {
    std::fprintf(stderr, "%s: %s\n", kind.command, reply ? reply->c_str() : reply.error().c_str());
    std::exit(1);
  }
  return elapsed;
}

// The persons of the persons' file inserted through one prepared statement, each committed on
// its own as the import commits them: what the import costs at the least on the same database.
double floor_seconds(const fs::path& folder, int rows, int held) {
  lumevrin::bench::BenchApp app(folder / "config");
  if (!app.open()) std::exit(1);
  auto db = app.db().lock();
  if (!db || (held > 0 && !(*db)->execute_batch(held_records_sql(held)))) std::exit(1);
  auto statement = (*db)->prepare(
      "INSERT INTO persons (id, first_name, last_name, other_emails, created_at, updated_at) "
      "VALUES (?1, ?2, ?3, '[]', 't', 't')");
  if (!statement) std::exit(1);
  const auto start = Clock::now();
  for (int row = 0; row < rows; ++row) {
    const std::string n = std::to_string(row);
    if (!statement->bind_all("id" + n, "U" + n, "V" + n) || !statement->step()) std::exit(1);
    statement->reset();
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int held = argc > 2 ? std::atoi(argv[2]) : 15000;
  const std::string only = argc > 3 ? argv[3] : "";
  const fs::path root = fs::temp_directory_path() / ("lumevrin-csv-import-bench-" + std::to_string(::getpid()));

  std::printf("%-34s %9s %9s %7s   (full: %d records of each kind)\n",
              ("CSV imports, " + std::to_string(rows) + " new records").c_str(), "full s", "empty s", "ratio", held);
  for (const auto& kind : kCases) {
    if (!only.empty() && only != kind.command) continue;
    const double into_held = import_seconds(root / "held", kind, rows, held);
    const double into_empty = import_seconds(root / "empty", kind, rows, 0);
    fs::remove_all(root);
    const double ratio = into_held / into_empty;
    std::printf("  %-32s %9.2f %9.2f %6.2fx (target <= 1.5x: %s)\n", kind.command, into_held, into_empty, ratio,
                ratio <= 1.5 ? "met" : "MISSED");
    std::fflush(stdout);
  }
  const double floor_full = floor_seconds(root / "held", rows, held);
  const double floor_empty = floor_seconds(root / "empty", rows, 0);
  fs::remove_all(root);
  std::printf("  %-32s %9.2f %9.2f %6.2fx (one insert and commit per person)\n", "floor, persons", floor_full,
              floor_empty, floor_full / floor_empty);
  return 0;
}
